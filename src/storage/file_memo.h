#pragma once
// What the program knows of files it wrote or read (the draws a text holds, say), kept with the
// bytes each file held then. A file the user may edit is judged by what it holds: its inode, size
// and times can say it changed, never that it did not (times of whole seconds, a save between the
// program's write and its look, a file put back with its old times), so a remembered value stands
// for a file only while the file holds the very bytes it was remembered with.
#include <QByteArray>
#include <QString>
#include <map>
#include <utility>

#include "storage/plain_files.h"

template <typename Value>
class FileMemo {
  public:
    // Remembers the value for the file at path while it holds `bytes`.
    void remember(const QString& path, QByteArray bytes, Value value) {
        entries_.insert_or_assign(path, Entry{std::move(bytes), std::move(value)});
    }
    // The value remembered for the file at path, where it is a plain file that holds the bytes
    // it held then (fileHolds); nothing otherwise.
    const Value* recall(const QString& path) const {
        const auto at = entries_.find(path);
        if (at == entries_.end() || !fileHolds(path, at->second.bytes)) return nullptr;
        return &at->second.value;
    }
    // The value remembered for the file at path while it held `bytes` (bytes read from it, or
    // from the file it was moved to); nothing where it was remembered with others.
    const Value* recallFor(const QString& path, const QByteArray& bytes) const {
        const auto at = entries_.find(path);
        if (at == entries_.end() || at->second.bytes != bytes) return nullptr;
        return &at->second.value;
    }
    // The value last remembered for the file at path, without a look at the file: a hint of
    // what it may hold, never a judgement of what it holds.
    const Value* hint(const QString& path) const {
        const auto at = entries_.find(path);
        return at == entries_.end() ? nullptr : &at->second.value;
    }
    void forget(const QString& path) { entries_.erase(path); }
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }

  private:
    struct Entry {
        QByteArray bytes;
        Value value;
    };
    std::map<QString, Entry> entries_;
};
