#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QtTest>
#include <functional>

#include "platform/db/Connection.h"
#include "platform/db/RuntimeError.h"
#include "support/TestSupport.h"

namespace dbtest {

using vt::test::TestDatabase;

// Master rows every HORAS row refers to: three areas, a teaching and a
// non-teaching activity, one staff member with one contract.
inline void loadMasterRows() {
    for (const auto& [id, name] :
         {std::pair{"A1", "Área uno"}, {"A2", "Área dos"}, {"A3", "Área tres"}})
        TestDatabase::exec(
            QStringLiteral("INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)"),
            {QString::fromUtf8(id), QString::fromUtf8(name)});
    TestDatabase::exec(
        QStringLiteral(
            "INSERT INTO ACTIVIDADES (ActId, ActDescripcion, ActEsDocente) VALUES (?, ?, ?)"),
        {QStringLiteral("AC1"), QStringLiteral("Docencia"), true});
    TestDatabase::exec(
        QStringLiteral(
            "INSERT INTO ACTIVIDADES (ActId, ActDescripcion, ActEsDocente) VALUES (?, ?, ?)"),
        {QStringLiteral("AC2"), QStringLiteral("Gestión"), false});
    TestDatabase::exec(
        QStringLiteral("INSERT INTO INSTITUTOS (InsId, InsDescripcion) VALUES (?, ?)"),
        {QStringLiteral("I1"), QStringLiteral("Instituto")});
    TestDatabase::exec(QStringLiteral("INSERT INTO DESTINOS (DesId, DesDescripcion) VALUES (?, ?)"),
                       {QStringLiteral("D1"), QStringLiteral("Destino")});
    TestDatabase::exec(
        QStringLiteral(
            "INSERT INTO TIPOHORAS (TipId, TipDescripcion, TipPorcentaje) VALUES (?, ?, ?)"),
        {QStringLiteral("T1"), QStringLiteral("Común"), 1.0});
    TestDatabase::exec(
        QStringLiteral(
            "INSERT INTO FUNCIONARIOS (FunCedula, FunNombres, FunApellidos, FunFacturador) "
            "VALUES (?, ?, ?, ?)"),
        {QStringLiteral("1234567"), QStringLiteral("Ana"), QStringLiteral("Núñez"), false});
    TestDatabase::exec(
        QStringLiteral(
            "INSERT INTO FUNCIONARIOS_INSTITUTOS (FunCedula, InsId, AreId) VALUES (?, ?, ?)"),
        {QStringLiteral("1234567"), QStringLiteral("I1"), QStringLiteral("A1")});
}

inline int contractId() {
    return TestDatabase::scalar(QStringLiteral("SELECT MIN(FunInsId) FROM FUNCIONARIOS_INSTITUTOS"))
        .toInt();
}

// Inserts one block of hours on the given connection and returns its key.
// From another thread, pass the contract (the support library's own
// connection belongs to the main thread).
inline int insertHora(vt::db::Connection& connection, const QString& areId, const QDate& fecha,
                      double horas, int contract = 0) {
    connection.execute(
        QStringLiteral("INSERT INTO HORAS (FunCedula, AreId, ActId, DesId, FunInsId, HorFecha, "
                       "HorSemana, HorValorHora, HorHoras, HorCategoria, TipId, HorMoneda) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("1234567"), areId, QStringLiteral("AC2"), QStringLiteral("D1"),
         contract ? contract : contractId(), fecha, 1, 100.0, horas, QStringLiteral("B"),
         QStringLiteral("T1"), QStringLiteral("Pesos Uruguayos")});
    return connection.lastInsertId().toInt();
}

// Runs code that must fail with the given error number.
inline void expectError(long number, const std::function<void()>& code,
                        QString* description = nullptr) {
    try {
        code();
    } catch (const vt::db::RuntimeError& error) {
        if (description) *description = error.description();
        QCOMPARE(error.number(), number);
        QVERIFY2(!error.description().trimmed().isEmpty(), "the error has no description");
        return;
    }
    QFAIL("no error raised");
}

}  // namespace dbtest
