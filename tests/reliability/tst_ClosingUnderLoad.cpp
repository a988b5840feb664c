// Month closings while several other users insert, change and delete hours
// of the same area in loops: every hour that exists at the end lies in
// exactly one of HORAS and HHORAS, a deleted one in neither, the archive
// holds only hours dated on or before a cut-off, and a request that two
// sessions close at once is closed by exactly one of them.

#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QThread>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "closing/ClosingFixture.h"
#include "consoles/ConsoleFixture.h"
#include "consoles/MonthClosing.h"
#include "platform/db/Connection.h"
#include "platform/db/RuntimeError.h"
#include "support/TestSupport.h"

using namespace vt::test::closing;
using vt::consoles::ClosingOutcome;
using TDB = vt::test::TestDatabase;

namespace {

const QString kDsn = QStringLiteral("DSN=RRHHODBC");

// Moves an hour across the cut-offs too: the closing must see it on one side.
const QString kUpdate =
    QStringLiteral("UPDATE HORAS SET HORHORAS = ?, HORFECHA = ?, HORSEMANA = ? WHERE HORID = ?");
const QString kDelete = QStringLiteral("DELETE FROM HORAS WHERE HORID = ?");

// Cut-offs of the three approved requests, closed one after the other.
const QVector<QDate> kCortes = {QDate(2001, 10, 20), QDate(2001, 11, 8), QDate(2001, 11, 25)};


// A day between a week before the first cut-off and a week after the last.
QDate diaAlAzar(QRandomGenerator& azar) {
    return kCortes.first().addDays(-7 + int(azar.bounded(45)));
}

// One user's session: its own connection, its own hours (so that what it
// deleted is known exactly), a loop of inserts, changes and deletions.
struct Escritor {
    QVector<qlonglong> propias;  // still to change or delete
    QVector<qlonglong> insertadas;
    QSet<qlonglong> borradas;
    int operaciones = 0;
    QString primerFallo;
    int fallos = 0;

    void correr(const QVariant& contrato, quint32 semilla, const std::atomic<bool>& parar) {
        QRandomGenerator azar(semilla);
        auto c = TDB::connect();
        while (!parar) {
            try {
                const int que = propias.isEmpty() ? 0 : int(azar.bounded(3));
                if (que == 0) {
                    c->execute(kInsertHora, valoresHora(contrato, diaAlAzar(azar), 0.5));
                    propias << c->lastInsertId().toLongLong();
                    insertadas << propias.last();
                } else {
                    const int i = int(azar.bounded(propias.size()));
                    const qlonglong id = propias[i];
                    if (que == 1) {
                        const QDate dia = diaAlAzar(azar);
                        c->execute(kUpdate, {1.0 + azar.bounded(4), dia, dia.weekNumber() - 1, id});
                    } else {
                        // An hour archived meanwhile is no longer in HORAS:
                        // nothing is deleted, and it must stay archived.
                        if (c->execute(kDelete, {id}) == 1) borradas << id;
                        propias.remove(i);
                    }
                }
                ++operaciones;
            } catch (const vt::db::RuntimeError& e) {
                if (fallos++ == 0) primerFallo = e.description();
            }
        }
    }
};

}  // namespace

class tst_ClosingUnderLoad : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        TDB::reset();
        loadFixture();
    }

    void cierresConEscritoresConcurrentes() {
        const QVariant contrato = vt::test::consoles::contractOf(kMarta, kArea);
        QVector<qlonglong> solicitudes;
        for (const QDate& corte : kCortes) {
            Solicitud s;
            s.mes = corte.month();
            s.fechaCierre = corte;
            s.fechaActual = corte;
            s.aprobado = true;
            solicitudes << insertSolicitud(s);
        }
        // Enough hours that each closing takes a while; each writer owns a
        // share of them to change and delete.
        constexpr int kEscritores = 4;
        std::vector<Escritor> escritores(kEscritores);
        {
            auto c = TDB::connect();
            QRandomGenerator azar(7);
            c->beginTransaction();
            for (int i = 0; i < 2000; ++i) {
                c->execute(kInsertHora, valoresHora(contrato, diaAlAzar(azar), 1.0));
                escritores[i % kEscritores].propias << c->lastInsertId().toLongLong();
            }
            c->commit();
        }
        QSet<qlonglong> existentes;
        for (qlonglong id : idsEn(QStringLiteral("HORAS"))) existentes << id;

        std::atomic<bool> parar{false};
        std::vector<std::thread> hilos;
        for (int k = 0; k < kEscritores; ++k)
            hilos.emplace_back([&, k] { escritores[k].correr(contrato, 100 + k, parar); });
        auto esperarOperaciones = [&](int cuantas) {
            for (int espera = 0; espera < 3000; ++espera) {
                int hechas = 0;
                for (const Escritor& e : escritores) hechas += e.operaciones;
                if (hechas >= cuantas) return;
                QThread::msleep(5);
            }
        };

        int total = 0;
        for (qlonglong solicitud : solicitudes) {
            total += 60;
            esperarOperaciones(total);
            // Two sessions close the same request at the same moment.
            vt::consoles::ClosingResult resultados[2];
            QString fallos[2];
            std::thread otro([&] {
                try {
                    resultados[1] = vt::consoles::closeMonth(kDsn, solicitud, kArea);
                } catch (const vt::db::RuntimeError& e) {
                    fallos[1] = e.description();
                }
            });
            try {
                resultados[0] = vt::consoles::closeMonth(kDsn, solicitud, kArea);
            } catch (const vt::db::RuntimeError& e) {
                fallos[0] = e.description();
            }
            otro.join();
            QVERIFY2(fallos[0].isEmpty() && fallos[1].isEmpty(),
                     qPrintable(fallos[0] + QLatin1Char(' ') + fallos[1]));
            QSet<ClosingOutcome> salidas{resultados[0].outcome, resultados[1].outcome};
            QCOMPARE(salidas,
                     (QSet<ClosingOutcome>{ClosingOutcome::Closed, ClosingOutcome::AlreadyClosed}));
            QVERIFY(flag(solicitud, QStringLiteral("CIEMESCERRADO")));
        }
        total += 60;
        esperarOperaciones(total);
        parar = true;
        for (std::thread& h : hilos) h.join();

        QSet<qlonglong> borradas;
        for (const Escritor& e : escritores) {
            QVERIFY2(e.fallos == 0, qPrintable(e.primerFallo));
            for (qlonglong id : e.insertadas) existentes << id;
            borradas.unite(e.borradas);
        }
        existentes.subtract(borradas);

        const QVector<qlonglong> abiertas = idsEn(QStringLiteral("HORAS"));
        const QVector<qlonglong> archivadas = idsEn(QStringLiteral("HHORAS"));
        const QSet<qlonglong> enHoras(abiertas.begin(), abiertas.end());
        const QSet<qlonglong> enHHoras(archivadas.begin(), archivadas.end());
        QVERIFY(!enHoras.intersects(enHHoras));
        QVERIFY(!enHoras.intersects(borradas));
        // Deleted rows were deleted from HORAS; none can have been archived
        // (an archived row is not in HORAS to be deleted).
        QVERIFY(!enHHoras.intersects(borradas));
        const QSet<qlonglong> todas = enHoras + enHHoras;
        QCOMPARE(todas.size(), existentes.size());
        QCOMPARE(todas, existentes);
        QVERIFY(archivadas.size() > 100);
        QCOMPARE(
            TDB::count(QStringLiteral("HHORAS"), QStringLiteral("HORFECHA > ?"), {kCortes.last()}),
            0L);
    }
};

VT_TEST_MAIN(tst_ClosingUnderLoad)
#include "tst_ClosingUnderLoad.moc"
