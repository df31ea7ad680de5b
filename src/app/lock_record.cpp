/*
 * Builds the text record that identifies a running process, and judges from such a record whether
 * its writer ran on another computer. ownLockRecord writes the fields in the order in which
 * hostOfACopyElsewhere picks them by index, so the two must change together.
 */
#include "app/lock_record.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QSysInfo>

QByteArray thisMachineId() {
    QFile file(QStringLiteral("/etc/machine-id"));
    // Trimming drops the file's closing line break, which would otherwise add a line to the record
    // and shift the boot id.
    const QByteArray id = file.open(QIODevice::ReadOnly) ? file.read(64).trimmed() : QByteArray();
    return id.isEmpty() ? QSysInfo::machineUniqueId() : id;
}

QByteArray ownLockRecord() {
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QCoreApplication::applicationName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + thisMachineId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

namespace {
bool sameKnown(const QByteArray& one, const QByteArray& other) {
    return !one.isEmpty() && one == other;
}
bool bothKnown(const QByteArray& one, const QByteArray& other) {
    return !one.isEmpty() && !other.isEmpty();
}
}  // namespace

std::optional<QString> hostOfACopyElsewhere(const QByteArray& bytes) {
    // A record is whole only with the line break after its boot: a write cut short says nothing.
    const QList<QByteArray> lines = bytes.split('\n');
    // Five ended lines split into six parts, the last one empty.
    if (lines.size() < 6) return std::nullopt;
    bool isNumber = false;
    if (lines[0].toLongLong(&isNumber) <= 0 || !isNumber) return std::nullopt;
    const QByteArray& host = lines[2];
    const QByteArray& machine = lines[3];
    const QByteArray& boot = lines[4];
    const QByteArray ownMachine = thisMachineId();
    const QByteArray ownBoot = QSysInfo::bootUniqueId();
    if (sameKnown(boot, ownBoot)) return std::nullopt;
    if (bothKnown(machine, ownMachine)) {
        if (machine == ownMachine) return std::nullopt;
        return QString::fromUtf8(host);
    }
    const bool otherBoot = bothKnown(boot, ownBoot);  // known on both sides, and not equal
    // A different boot alone may be this machine before a restart, so the host must differ too.
    if (otherBoot && host != QSysInfo::machineHostName().toUtf8()) return QString::fromUtf8(host);
    return std::nullopt;
}
