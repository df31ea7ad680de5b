#include "app/lock_record.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QSysInfo>
#include <optional>

std::optional<quint64> processStartTime(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray line = stat.readAll();
    // The program's name in brackets may hold blanks and brackets itself: count from its end.
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0) return std::nullopt;
    const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
    constexpr int kStartField = 22 - 3;  // the fields after the name begin with the third
    bool ok = false;
    const quint64 start = fields.size() > kStartField ? fields[kStartField].toULongLong(&ok) : 0;
    return ok ? std::optional<quint64>(start) : std::nullopt;
}

namespace {

// The PID namespace the process sees (and whose /proc it reads); 0 where /proc does not say.
quint64 ownPidNamespace() {
    struct stat entry {};
    return ::stat("/proc/self/ns/pid", &entry) == 0 ? quint64(entry.st_ino) : 0;
}

struct Record {
    qint64 pid = 0;
    QByteArray host, machine, boot;
    std::optional<quint64> start, pidNamespace;
};

std::optional<Record> parsed(const QByteArray& bytes) {
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 5) return std::nullopt;
    Record record;
    bool ok = false;
    record.pid = lines[0].toLongLong(&ok);
    if (!ok || record.pid <= 0) return std::nullopt;
    record.host = lines[2];
    record.machine = lines[3];
    record.boot = lines[4];
    if (lines.size() >= 7) {
        bool startOk = false, namespaceOk = false;
        const quint64 start = lines[5].toULongLong(&startOk);
        const quint64 pidNamespace = lines[6].toULongLong(&namespaceOk);
        if (startOk && namespaceOk && pidNamespace != 0) {
            record.start = start;
            record.pidNamespace = pidNamespace;
        }
    }
    return record;
}

}  // namespace

QByteArray ownLockRecord() {
    const qint64 pid = QCoreApplication::applicationPid();
    const std::optional<quint64> start = processStartTime(pid);
    const quint64 pidNamespace = ownPidNamespace();
    QByteArray record = QByteArray::number(pid) + '\n' +
                        QCoreApplication::applicationName().toUtf8() + '\n' +
                        QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() +
                        '\n' + QSysInfo::bootUniqueId() + '\n';
    // Without /proc there is nothing more to name: the record is then an older version's kind.
    if (start && pidNamespace != 0)
        record += QByteArray::number(*start) + '\n' + QByteArray::number(pidNamespace) + '\n';
    return record;
}

LockHolder judgeLockRecord(const QByteArray& bytes) {
    const std::optional<Record> record = parsed(bytes);
    if (!record) return LockHolder::Unknown;
    // A copy on another machine sharing the folder: nothing here shows whether it runs.
    const QByteArray machine = QSysInfo::machineUniqueId();
    if (record->host != QSysInfo::machineHostName().toUtf8() ||
        (!record->machine.isEmpty() && !machine.isEmpty() && record->machine != machine))
        return LockHolder::Unknown;
    const QByteArray boot = QSysInfo::bootUniqueId();
    if (!record->boot.isEmpty() && !boot.isEmpty() && record->boot != boot) return LockHolder::Gone;
    const quint64 pidNamespace = ownPidNamespace();
    if (!record->start || pidNamespace == 0) return LockHolder::Unknown;
    if (*record->pidNamespace != pidNamespace) return LockHolder::Gone;
    // Its PID in this very namespace is this process's: this process holds nothing yet, so the
    // record is an earlier process's, or this one's from before.
    if (record->pid == QCoreApplication::applicationPid()) return LockHolder::Gone;
    const std::optional<quint64> start = processStartTime(record->pid);
    return start && *start == *record->start ? LockHolder::Alive : LockHolder::Gone;
}
