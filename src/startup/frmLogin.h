#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vt::db {
class Recordset;
}
namespace vt::forms {
class DataControl;
}

namespace vt::startup {

// The login dialog: the first window of the program, shown modally by Main.
// A refused attempt leaves it open; an accepted one sets the logged-in user's
// values and hides it.
class frmLogin : public QDialog {
    Q_OBJECT
  public:
    explicit frmLogin(QWidget* parent = nullptr);
    ~frmLogin() override;

    // True once a login has been accepted; "Cancel" sets it back to false.
    bool LoginSucceeded = false;

  public slots:
    // Esc presses "Cancel".
    void reject() override;

  protected:
    // The close box leaves LoginSucceeded as it was.
    void closeEvent(QCloseEvent* event) override;

  private:
    void cmdOK_Click();
    void cmdCancel_Click();
    bool passwordCorrecta(db::Recordset& usuario);
    void guardarComoHash(const QString& login, const QString& anterior, const QString& password);
    void rechazar(const QString& mensaje, QLineEdit* campo);

    QLineEdit* txtLogin = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    forms::DataControl* adcUsuarios = nullptr;
};

}  // namespace vt::startup
