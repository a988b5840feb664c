#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace vt::registry {

// The system registry as the About window reads it: open a key, query one of
// its values into a buffer, close the key, with the results and types of the
// system's own calls (RegOpenKeyExA, RegQueryValueExA, RegCloseKey). This
// system has no registry: the one the program gets opens no key. Tests put
// a registry of their own in its place.

using Key = quint64;  // a key handle

// Root keys.
inline constexpr Key ClassesRoot = 0x80000000;
inline constexpr Key CurrentUser = 0x80000001;
inline constexpr Key LocalMachine = 0x80000002;
inline constexpr Key Users = 0x80000003;

// Results of the calls.
namespace Status {
inline constexpr long Success = 0;
inline constexpr long FileNotFound = 2;
inline constexpr long AccessDenied = 5;
inline constexpr long InvalidHandle = 6;
inline constexpr long MoreData = 234;  // the value does not fit the buffer
}  // namespace Status

// Types of values.
namespace ValueType {
inline constexpr quint32 String = 1;  // REG_SZ: text ended by a NUL
inline constexpr quint32 ExpandString = 2;
inline constexpr quint32 Binary = 3;
inline constexpr quint32 Number = 4;  // REG_DWORD: 32 bits, low byte first
}  // namespace ValueType

// Access rights asked for when a key is opened.
namespace Access {
inline constexpr quint32 QueryValue = 0x0001;
inline constexpr quint32 SetValue = 0x0002;
inline constexpr quint32 CreateSubKey = 0x0004;
inline constexpr quint32 EnumerateSubKeys = 0x0008;
inline constexpr quint32 Notify = 0x0010;
inline constexpr quint32 CreateLink = 0x0020;
inline constexpr quint32 ReadControl = 0x20000;
}  // namespace Access

class Registry {
  public:
    virtual ~Registry() = default;

    // Opens subKey under an open key or a root key with the rights asked for;
    // on Success, *opened is the handle to close.
    virtual long openKey(Key parent, const QString& subKey, quint32 options, quint32 access,
                         Key* opened) = 0;
    // Reads a value of an open key into *data, whose size on entry is the
    // buffer's; on Success *data holds the bytes written and *type the
    // value's type. A value longer than the buffer gives MoreData.
    virtual long queryValue(Key key, const QString& valueName, quint32* type, QByteArray* data) = 0;
    virtual long closeKey(Key key) = 0;
};

// The registry the program reads: this system's, which has no keys, unless
// another was put in its place.
Registry& current();
// Puts a registry in place of the system's (nullptr: the system's again).
// The caller keeps it alive while it is in place.
void setCurrent(Registry* registry);

}  // namespace vt::registry
