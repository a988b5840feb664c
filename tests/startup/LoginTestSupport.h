#pragma once

// Fixture and helpers shared by the login and start-procedure suites.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "data/PasswordHash.h"
#include "session/Session.h"
#include "startup/Usuario.h"
#include "startup/frmLogin.h"
#include "support/Controls.h"
#include "support/Rows.h"
#include "support/TestSupport.h"

namespace logintest {

using vt::test::TestDatabase;

// Roles 5-8 and two that open no window; two areas, one institute; staff
// member "1111111" with a contract in A1, "2222222" with none.
inline void insertFixture() {
    using namespace vt::test::rows;
    for (int role : {1, 5, 6, 7, 8, 9})
        insert(Role{.id = role, .descripcion = QStringLiteral("Rol %1").arg(role)});
    insert(Area{.id = "A1", .descripcion = "Área uno"});
    insert(Area{.id = "A2", .descripcion = "Área dos"});
    insert(Institute{.id = "I1", .descripcion = "Instituto uno"});
    for (const char* cedula : {"1111111", "2222222"})
        insert(Staff{.cedula = cedula, .nombres = "Ana", .apellidos = "Núñez"});
}

// A contract that names no more than its staff member, area, category and
// currency.
inline void addContract(const QString& cedula, const QString& area) {
    using namespace vt::test::rows;
    // clang-format off
    insert(Contract{.cedula = cedula, .insId = "I1", .areId = area, .categoria = "1",
                    .horasSemanales = {}, .valorHora = {}, .entrada = {}, .salida = {},
                    .inicio = {}, .fin = {}});
    // clang-format on
}

// 'stored' is written as given: a null QVariant for a null password.
inline void addUser(const QString& login, const QVariant& stored,
                    const QString& cedula = QStringLiteral("1111111"), const QVariant& role = 5) {
    vt::test::rows::insert(
        vt::test::rows::User{.login = login, .password = stored, .cedula = cedula, .perId = role});
}

inline QString legacyForm(const QString& password) {
    return vt::startup::Usuario::CodificarPassword(password);
}

inline QVariant storedPassword(const QString& login) {
    return TestDatabase::scalar(QStringLiteral("SELECT UsuPassword FROM USUARIOS WHERE UsuLogin=?"),
                                {login});
}

inline void resetUserValues() {
    vt::startup::UsuarioLogin.clear();
    vt::startup::CedulaActual.clear();
    vt::startup::AreaActual.clear();
    vt::startup::PerfilActual = 0;
}

// Every test starts from here: a fresh database with the fixture, staff
// member "1111111" under contract in "A1", no logged-in user, no boxes.
inline void startFresh() {
    TestDatabase::reset();
    insertFixture();
    addContract(QStringLiteral("1111111"), QStringLiteral("A1"));
    resetUserValues();
    vt::test::Boxes::clear();
}

// The controls of an open login dialog, found by their names.
struct LoginControls {
    vt::startup::frmLogin* dialog = nullptr;
    QLineEdit* txtLogin = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    explicit LoginControls(vt::startup::frmLogin* d) : dialog(d) {
        txtLogin = d->findChild<QLineEdit*>(QStringLiteral("txtLogin"));
        txtPassword = d->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
        cmdOK = d->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        cmdCancel = d->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
        if (!txtLogin || !txtPassword || !cmdOK || !cmdCancel)
            qFatal("login dialog controls missing");
    }
    void type(const QString& login, const QString& password) {
        txtLogin->setText(login);
        txtPassword->setText(password);
    }
};

// The login dialog that Main is showing modally, or null.
inline vt::startup::frmLogin* openLoginDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<vt::startup::frmLogin*>(w); d && d->isVisible()) return d;
    }
    return nullptr;
}

}  // namespace logintest
