#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>

#include "platform/forms/Form.h"
#include "platform/registry/Registry.h"

namespace vt::admin {

// The About window: the application's title, version, legal notice and
// description, and the start of the System Information tool, which it finds
// through two registry values.
class frmAcercaDe : public vt::forms::Form {
    Q_OBJECT
  public:
    frmAcercaDe();

    // Reads the value SubKeyRef of the key KeyName under KeyRoot into
    // KeyVal: a text as it is, a 32-bit number as its decimal text, any
    // other type leaves KeyVal as it was. False, with KeyVal empty, when the
    // key cannot be opened or the value read.
    bool GetKeyValue(vt::registry::Key KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                     QString& KeyVal);
    // Starts the System Information tool, or says it is unavailable.
    void StartSysInfo();

  protected:
    void Form_Load() override;

  private:
    void cmdOK_Click();
    void cmdSysInfo_Click();

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCopyright = nullptr;
    QLabel* lblDescription = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;
};

}  // namespace vt::admin
