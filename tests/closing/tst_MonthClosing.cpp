// The closing as one transaction: all or nothing when any of its statements
// fails, no hour lost or archived twice while another user enters hours, and
// never driven by a request of another area.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

#include "ClosingFixture.h"
#include "consoles/CierreMesJefeArea.h"
#include "consoles/ConsoleFixture.h"
#include "consoles/MonthClosing.h"
#include "platform/db/Connection.h"
#include "platform/db/RuntimeError.h"
#include "platform/forms/MessageBox.h"
#include "support/Controls.h"
#include "support/TestSupport.h"

using namespace vt::test::closing;
using vt::consoles::CierreMesJefeArea;
using vt::consoles::ClosingOutcome;
using vt::consoles::ConsoleBase;
using vt::forms::Msg::OK;
using vt::forms::Msg::Yes;
using vt::test::Boxes;
using TDB = vt::test::TestDatabase;
using vt::test::control;
using vt::test::press;
namespace FaultInjection = vt::db::FaultInjection;

namespace {

qlonglong aprobada() {
    Solicitud s;
    s.aprobado = true;
    return insertSolicitud(s);
}



}  // namespace

class tst_MonthClosing : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        TDB::reset();
        loadFixture();
        Boxes::clear();
    }
    void cleanup() {
        FaultInjection::disarm();
        vt::test::consoles::closeAllWindows();
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    // Each statement of the closing fails in turn: every time the database is
    // exactly as before, the user sees the error and may try again, until
    // the closing runs through.
    void todoONada() {
        const qlonglong id = aprobada();
        auto* t = abrirJefeArea();
        QVERIFY(t);
        const QStringList antes = estado();
        const QStringList movidas = horas(QStringLiteral("HORAS"), horasHastaCierre());

        int fallidas = 0;
        bool cerrado = false;
        for (int n = 1; n <= 30 && !cerrado; ++n) {
            Boxes::clear();
            Boxes::answer(Yes);
            Boxes::answer(OK);  // the error, when statement n belongs to the closing
            FaultInjection::failStatement(n);
            press(control<QPushButton>(t, "cmdCerrar"));
            FaultInjection::disarm();
            cerrado = flag(id, QStringLiteral("CIEMESCERRADO"));
            if (cerrado) break;
            ++fallidas;
            QVERIFY2(estado() == antes, qPrintable(QStringLiteral("statement %1").arg(n)));
            QCOMPARE(Boxes::shown().size(), 2);
            QVERIFY(Boxes::shown()[1].style & vt::forms::Msg::Exclamation);
            QVERIFY(control<QPushButton>(t, "cmdCerrar")->isEnabled());
        }
        QVERIFY(cerrado);
        // The request check, the copy, the removal and the marking at least.
        QVERIFY2(fallidas >= 4, qPrintable(QString::number(fallidas)));
        QCOMPARE(idsEn(QStringLiteral("HHORAS")), horasHastaCierre());
        QCOMPARE(horas(QStringLiteral("HHORAS"), horasHastaCierre()), movidas);
        QCOMPARE(idsEn(QStringLiteral("HORAS")), horasQueQuedan());
    }

    // Another user enters hours of the area, dated before and after the
    // cut-off, while the closing runs. Every hour ends up in exactly one of
    // HORAS and HHORAS; only hours on or before the cut-off are archived; an
    // hour stored before the closing began is archived, one started after it
    // ended stays open.
    void insercionesConcurrentes() {
        const qlonglong id = aprobada();
        const QVariant contrato = vt::test::consoles::contractOf(kMarta, kArea);
        {
            // Enough hours for the closing to take a while.
            auto c = TDB::connect();
            c->beginTransaction();
            for (int i = 0; i < 3000; ++i)
                c->execute(kInsertHora,
                           valoresHora(contrato, kFechaCierre.addDays(-(i % 60)), 1.0));
            c->commit();
        }
        const long previas = TDB::count(QStringLiteral("HORAS"));
        auto* t = abrirJefeArea();
        QVERIFY(t);

        struct Insertada {
            qlonglong id;
            QDate fecha;
            int faseAntes, faseDespues;  // 0 before the closing, 1 during, 2 after
        };
        std::vector<Insertada> insertadas;
        std::atomic<int> fase{0}, hechas{0}, fallos{0};
        std::atomic<bool> parar{false};
        QString primerFallo;
        std::thread hilo([&] {
            auto c = TDB::connect();
            for (int i = 0; !parar; ++i) {
                const QDate fecha =
                    i % 2 ? kFechaCierre.addDays(1 + i % 10) : kFechaCierre.addDays(-(i % 10));
                const int faseAntes = fase;
                try {
                    c->execute(kInsertHora, valoresHora(contrato, fecha, 0.5));
                    const qlonglong nuevo = c->lastInsertId().toLongLong();
                    insertadas.push_back({nuevo, fecha, faseAntes, fase});
                    ++hechas;
                } catch (const vt::db::RuntimeError& e) {
                    if (fallos++ == 0) primerFallo = e.description();
                }
            }
        });
        auto esperar = [&](int cuantas) {
            QElapsedTimer reloj;
            reloj.start();
            while (hechas < cuantas && reloj.elapsed() < 30000) QThread::msleep(5);
        };
        esperar(20);
        Boxes::answer(Yes);
        fase = 1;
        press(control<QPushButton>(t, "cmdCerrar"));
        fase = 2;
        const int alTerminar = hechas;
        esperar(alTerminar + 20);
        parar = true;
        hilo.join();

        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY(flag(id, QStringLiteral("CIEMESCERRADO")));
        QVERIFY2(fallos == 0, qPrintable(primerFallo));
        QVERIFY(insertadas.size() >= 40);

        const QVector<qlonglong> abiertas = idsEn(QStringLiteral("HORAS"));
        const QVector<qlonglong> archivadas = idsEn(QStringLiteral("HHORAS"));
        const QSet<qlonglong> enHoras(abiertas.begin(), abiertas.end());
        const QSet<qlonglong> enHHoras(archivadas.begin(), archivadas.end());
        QCOMPARE(long(abiertas.size() + archivadas.size()), previas + long(insertadas.size()));
        QVERIFY(!enHoras.intersects(enHHoras));
        int durante = 0;
        for (const Insertada& h : insertadas) {
            const bool abierta = enHoras.contains(h.id), archivada = enHHoras.contains(h.id);
            const QString que = QStringLiteral("HorId %1 del %2").arg(h.id).arg(h.fecha.toString());
            QVERIFY2(abierta != archivada, qPrintable(que));
            if (h.fecha > kFechaCierre) QVERIFY2(abierta, qPrintable(que));
            if (h.faseDespues == 0 && h.fecha <= kFechaCierre) QVERIFY2(archivada, qPrintable(que));
            if (h.faseAntes == 2) QVERIFY2(abierta, qPrintable(que));
            if (h.faseAntes < 2 && h.faseDespues > 0) ++durante;
        }
        for (qlonglong h : horasHastaCierre()) QVERIFY(enHHoras.contains(h));
        for (qlonglong h : horasQueQuedan()) QVERIFY(enHoras.contains(h));
        qInfo("%d of %d concurrent inserts overlapped the closing", durante,
              int(insertadas.size()));
    }

    // The closing moves the hours of the user's area, so only a request of
    // that area may drive it.
    void solicitudDeOtraArea_data() {
        QTest::addColumn<QString>("areaSolicitud");
        QTest::addColumn<QString>("areaCierre");
        QTest::newRow("solicitud de A2 cerrando A1") << kOtraArea << kArea;
        QTest::newRow("solicitud de A1 cerrando A2") << kArea << kOtraArea;
    }
    void solicitudDeOtraArea() {
        QFETCH(QString, areaSolicitud);
        QFETCH(QString, areaCierre);
        Solicitud s;
        s.area = areaSolicitud;
        s.aprobado = true;
        const qlonglong id = insertSolicitud(s);
        const QStringList antes = estado();
        const auto r = vt::consoles::closeMonth(QStringLiteral("DSN=RRHHODBC"), id, areaCierre);
        QCOMPARE(r.outcome, ClosingOutcome::NotFound);
        QCOMPARE(estado(), antes);
    }
};

VT_TEST_MAIN(tst_MonthClosing)
#include "tst_MonthClosing.moc"
