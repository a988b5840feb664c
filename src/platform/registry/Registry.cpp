#include "platform/registry/Registry.h"

namespace vt::registry {

namespace {

// There is no registry on this system: every key is missing.
class NoRegistry : public Registry {
  public:
    long openKey(Key, const QString&, quint32, quint32, Key* opened) override {
        if (opened) *opened = 0;
        return Status::FileNotFound;
    }
    long queryValue(Key, const QString&, quint32*, QByteArray*) override {
        return Status::InvalidHandle;
    }
    long closeKey(Key) override { return Status::InvalidHandle; }
};

Registry* g_current = nullptr;

}  // namespace

Registry& current() {
    static NoRegistry system;
    return g_current ? *g_current : system;
}

void setCurrent(Registry* registry) {
    g_current = registry;
}

}  // namespace vt::registry
