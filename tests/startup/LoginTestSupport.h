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
#include "support/TestSupport.h"

namespace logintest {

using vt::test::TestDatabase;

// Roles 5-8 and two that open no window; two areas, one institute; staff
// member "1111111" with a contract in A1, "2222222" with none.
inline void insertFixture() {
    for (int role : {1, 5, 6, 7, 8, 9})
        TestDatabase::exec(
            QStringLiteral("INSERT INTO PERMISOS (PerId, PerDescripcion) VALUES (?, ?)"),
            {role, QStringLiteral("Rol %1").arg(role)});
    TestDatabase::exec(QStringLiteral("INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)"),
                       {QStringLiteral("A1"), QStringLiteral("Área uno")});
    TestDatabase::exec(QStringLiteral("INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)"),
                       {QStringLiteral("A2"), QStringLiteral("Área dos")});
    TestDatabase::exec(
        QStringLiteral("INSERT INTO INSTITUTOS (InsId, InsDescripcion) VALUES (?, ?)"),
        {QStringLiteral("I1"), QStringLiteral("Instituto uno")});
    for (const char* cedula : {"1111111", "2222222"})
        TestDatabase::exec(
            QStringLiteral(
                "INSERT INTO FUNCIONARIOS (FunCedula, FunNombres, FunApellidos) VALUES (?, ?, ?)"),
            {QString::fromLatin1(cedula), QStringLiteral("Ana"), QStringLiteral("Núñez")});
}

inline void addContract(const QString& cedula, const QString& area) {
    TestDatabase::exec(
        QStringLiteral("INSERT INTO FUNCIONARIOS_INSTITUTOS (FunCedula, InsId, AreId, "
                       "FunInsCategoria, FunInsMoneda) VALUES (?, ?, ?, ?, ?)"),
        {cedula, QStringLiteral("I1"), area, QStringLiteral("1"),
         QStringLiteral("Pesos Uruguayos")});
}

// 'stored' is written as given: a null QVariant for a null password.
inline void addUser(const QString& login, const QVariant& stored,
                    const QString& cedula = QStringLiteral("1111111"), const QVariant& role = 5) {
    TestDatabase::exec(
        QStringLiteral(
            "INSERT INTO USUARIOS (UsuLogin, UsuPassword, FunCedula, PerId) VALUES (?, ?, ?, ?)"),
        {login, stored, cedula, role});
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
