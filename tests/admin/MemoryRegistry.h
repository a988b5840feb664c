/*
 * Stands in for the system's registry for as long as one object lives: the constructor makes it
 * the current registry and the destructor leaves none current. The setters fill a single map under
 * lower-cased paths, and openKey() looks a path up there and hands out a number for it.
 * queryValue() follows that number back to the path and its values, and closeKey() forgets the
 * number. Tests therefore fill it first, let the code under test read, and compare openHandles()
 * with 0 at the end.
 */
#pragma once

// A registry held in memory, in place of the system's while a test runs:
// keys by root and path (case-insensitive, as the system's), values with
// their type and bytes, keys that refuse to be opened with write rights, and
// a count of the handles still open.

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QtEndian>

#include "platform/registry/Registry.h"

namespace vt::test::admin {

class MemoryRegistry : public vt::registry::Registry {
  public:
    struct Value {
        quint32 type = 0;
        QByteArray data;
    };

    MemoryRegistry() { vt::registry::setCurrent(this); }
    ~MemoryRegistry() override { vt::registry::setCurrent(nullptr); }

    void setString(vt::registry::Key root, const QString& key, const QString& name,
                   const QString& text) {
        // The terminating zero is stored with the text and counts in its size: 1100 characters
        // take 1101 bytes.
        keys_[path(root, key)][name.toLower()] = {vt::registry::ValueType::String,
                                                  text.toLatin1() + '\0'};
    }
    void setNumber(vt::registry::Key root, const QString& key, const QString& name,
                   quint32 number) {
        // Least significant byte first whatever the host's order: 260 is stored as 04 01 00 00.
        QByteArray bytes(4, '\0');
        qToLittleEndian(number, bytes.data());
        keys_[path(root, key)][name.toLower()] = {vt::registry::ValueType::Number, bytes};
    }
    void setValue(vt::registry::Key root, const QString& key, const QString& name,
                  const Value& value) {
        keys_[path(root, key)][name.toLower()] = value;
    }
    // The key opens for reading only: asking for more rights is refused.
    void readOnly(vt::registry::Key root, const QString& key) {
        // Creates the key if it has no values yet; otherwise openKey() would answer FileNotFound
        // before it came to the refusal.
        keys_[path(root, key)];
        readOnly_ << path(root, key);
    }
    int openHandles() const { return int(open_.size()); }

    long openKey(vt::registry::Key parent, const QString& subKey, quint32, quint32 access,
                 vt::registry::Key* opened) override {
        const QString p = path(parent, subKey);
        if (!keys_.contains(p)) return vt::registry::Status::FileNotFound;
        const quint32 reading = vt::registry::Access::QueryValue |
                                vt::registry::Access::EnumerateSubKeys |
                                vt::registry::Access::Notify | vt::registry::Access::ReadControl;
        // One right outside the reading set is enough for a refusal, and no handle is given out
        // then.
        if (readOnly_.contains(p) && (access & ~reading)) return vt::registry::Status::AccessDenied;
        const vt::registry::Key handle = ++lastHandle_;
        open_.insert(handle, p);
        *opened = handle;
        return vt::registry::Status::Success;
    }
    long queryValue(vt::registry::Key key, const QString& valueName, quint32* type,
                    QByteArray* data) override {
        if (!open_.contains(key)) return vt::registry::Status::InvalidHandle;
        const auto& values = keys_[open_.value(key)];
        const auto found = values.constFind(valueName.toLower());
        if (found == values.cend()) return vt::registry::Status::FileNotFound;
        // The size of data on entry is the caller's buffer size. A value that does not fit leaves
        // both type and data as they were.
        if (found->data.size() > data->size()) return vt::registry::Status::MoreData;
        *type = found->type;
        // Copies over the start of the buffer, then cuts it, so that its size tells the caller the
        // length of the value.
        data->replace(0, found->data.size(), found->data);
        data->truncate(found->data.size());
        return vt::registry::Status::Success;
    }
    long closeKey(vt::registry::Key key) override {
        // Closing the same handle twice gives InvalidHandle the second time.
        return open_.remove(key) ? vt::registry::Status::Success
                                 : vt::registry::Status::InvalidHandle;
    }

  private:
    static QString path(vt::registry::Key root, const QString& key) {
        return QString::number(root) + QLatin1Char('\\') + key.toLower();
    }

    QMap<QString, QHash<QString, Value>> keys_;
    QSet<QString> readOnly_;
    QHash<vt::registry::Key, QString> open_;
    vt::registry::Key lastHandle_ = 100;
};

}  // namespace vt::test::admin
