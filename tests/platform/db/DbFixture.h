#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QtTest>
#include <functional>

#include "platform/db/Connection.h"
#include "platform/db/RuntimeError.h"
#include "support/Rows.h"
#include "support/TestSupport.h"

namespace dbtest {

using vt::test::TestDatabase;

// Master rows every HORAS row refers to: three areas, a teaching and a
// non-teaching activity, one staff member with one contract.
inline void loadMasterRows() {
    using namespace vt::test::rows;
    insert(Area{.id = "A1", .descripcion = "Área uno"});
    insert(Area{.id = "A2", .descripcion = "Área dos"});
    insert(Area{.id = "A3", .descripcion = "Área tres"});
    insert(Activity{.id = "AC1", .descripcion = "Docencia", .esDocente = true});
    insert(Activity{.id = "AC2", .descripcion = "Gestión", .esDocente = false});
    insert(Institute{.id = "I1", .descripcion = "Instituto"});
    insert(Destination{.id = "D1", .descripcion = "Destino"});
    insert(HourType{.id = "T1", .descripcion = "Común", .porcentaje = 1.0});
    insert(Staff{.cedula = "1234567", .nombres = "Ana", .apellidos = "Núñez", .facturador = false});
    // A contract that names no more than its staff member, institute and area.
    // clang-format off
    insert(Contract{.cedula = "1234567", .insId = "I1", .areId = "A1", .horasSemanales = {},
                    .valorHora = {}, .moneda = {}, .entrada = {}, .salida = {}, .inicio = {},
                    .fin = {}});
    // clang-format on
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

// Runs the step with its first statement failing, then its second, and so on
// until it goes through; after each failure, with nothing failing any more,
// 'afterFailure' checks what the failed run left. Gives the number of failed
// runs; stops at the first failed check.
inline int failEachStatement(const std::function<void()>& step,
                             const std::function<void(const vt::db::RuntimeError&)>& afterFailure) {
    int failures = 0;
    for (int n = 1;; ++n) {
        vt::db::FaultInjection::failStatement(n);
        try {
            step();
            break;
        } catch (const vt::db::RuntimeError& error) {
            ++failures;
            vt::db::FaultInjection::disarm();
            afterFailure(error);
            if (QTest::currentTestFailed()) break;
        }
    }
    vt::db::FaultInjection::disarm();
    return failures;
}

}  // namespace dbtest
