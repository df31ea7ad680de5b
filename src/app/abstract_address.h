#pragma once
// A name in the abstract Unix socket namespace as the socket calls take it: a zero byte, then the
// name, and no more (the kernel counts every byte of the length given).
#include <sys/socket.h>
#include <sys/un.h>

#include <QString>
#include <cstddef>
#include <cstring>

struct AbstractAddress {
    sockaddr_un address{};
    socklen_t length = 0;
    explicit AbstractAddress(const QString& name) {
        const QByteArray bytes = name.toUtf8().left(sizeof(address.sun_path) - 1);
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, bytes.constData(), size_t(bytes.size()));
        length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(bytes.size()));
    }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address); }
};
