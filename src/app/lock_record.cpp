#include "app/lock_record.h"

#include <QCoreApplication>
#include <QList>
#include <QSysInfo>

QByteArray ownLockRecord() {
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QCoreApplication::applicationName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

std::optional<QString> hostOfACopyElsewhere(const QByteArray& bytes) {
    // A record is whole only with the line break after its boot: a write cut short says nothing.
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 6) return std::nullopt;
    bool isNumber = false;
    if (lines[0].toLongLong(&isNumber) <= 0 || !isNumber) return std::nullopt;
    const QByteArray& host = lines[2];
    const QByteArray& machine = lines[3];
    const QByteArray& boot = lines[4];
    // The running kernel's boot is the same in every sandbox of this machine, whatever host name
    // or machine file a sandbox shows: a record of this boot is this machine's.
    const QByteArray ownBoot = QSysInfo::bootUniqueId();
    if (!boot.isEmpty() && boot == ownBoot) return std::nullopt;
    const QByteArray ownMachine = QSysInfo::machineUniqueId();
    const bool otherMachine = !machine.isEmpty() && !ownMachine.isEmpty() && machine != ownMachine;
    // An earlier boot of this machine: its copies ended with it.
    if (host == QSysInfo::machineHostName().toUtf8() && !otherMachine) return std::nullopt;
    return QString::fromUtf8(host);
}
