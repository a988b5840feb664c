// The real program killed in the middle of a month closing, and started
// again: the program's binary under a virtual X display, the area head
// logged in, "Cerrar Mes" pressed and confirmed with real X input, and the
// program SIGKILLed at points spread over the time a whole closing takes
// (some before its commit, some after). After each kill the database is
// exactly as before the closing or exactly as after it, never in between;
// the program started again finishes the month, or shows it finished.

#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "X11Session.h"
#include "X11User.h"
#include "closing/ClosingFixture.h"
#include "data/Schema.h"
#include "data/Values.h"
#include "platform/db/FieldTypes.h"
#include "platform/forms/Format.h"
#include "support/TestSupport.h"

using namespace vt::test::x11;
using namespace vt::test::closing;
using TDB = vt::test::TestDatabase;

namespace {

const QString kInfo = QStringLiteral("INFO");
const QString kJefe = QStringLiteral("frmJefeArea");
// Enough open hours of the area for a closing that takes a while.
constexpr long kHorasDelMes = 20000;

// Where two states part, for a failure's message.
QString diferencia(const QStringList& a, const QStringList& b) {
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return QStringLiteral("line %1: \"%2\" against \"%3\"").arg(i).arg(a[i], b[i]);
    return QStringLiteral("%1 lines against %2").arg(a.size()).arg(b.size());
}

QString hoy() {
    return vt::forms::formatValue(QDate::currentDate(), vt::data::DisplayFormat::Date);
}

}  // namespace

#define PASO(accion) QVERIFY2((accion), qPrintable(mesa_.error()))

class tst_KilledClosingX11 : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta_;
    Desk mesa_;
    qlonglong solicitud_ = 0;
    QStringList antes_, despues_;
    long seMueven_ = 0;

    User& u() { return mesa_.user(); }

    // The demo database, the area's hours doubled over and over, and the
    // area head's request for this month, cut off today, approved.
    void prepararMes() {
        TDB::reset();
        vt::data::loadDemoData(*TDB::connect());
        const QString columnas = QStringLiteral(
            "FUNCEDULA, AREID, ACTID, DESID, FUNINSID, HORFECHA, HORSEMANA, HORVALORHORA, "
            "HORHORAS, HORCATEGORIA, TIPID, HORMONEDA, HORHORARIOINICIAL, HORHORARIOFINAL");
        while (TDB::count(QStringLiteral("HORAS"), QStringLiteral("AREID = ?"), {kInfo}) <
               kHorasDelMes)
            // In key order, so that every preparation gives each copy the
            // same key (PostgreSQL reads a table emptied and filled again in
            // another order).
            TDB::exec(QStringLiteral("INSERT INTO HORAS (%1) SELECT %1 FROM HORAS WHERE AREID = ? "
                                     "ORDER BY HORID")
                          .arg(columnas),
                      {kInfo});
        Solicitud s;
        s.area = kInfo;
        s.cedula = TDB::scalar(QStringLiteral("SELECT FUNCEDULA FROM USUARIOS WHERE USULOGIN = ?"),
                               {QStringLiteral("jefe")})
                       .toString();
        s.mes = QDate::currentDate().month();
        s.anio = QDate::currentDate().year();
        s.fechaActual = QDate::currentDate();
        s.fechaCierre = QDate::currentDate();
        s.aprobado = true;
        s.desaprobado = false;
        s.cerrado = false;
        solicitud_ = insertSolicitud(s);
        seMueven_ =
            TDB::count(QStringLiteral("HORAS"), QStringLiteral("AREID = ? AND HORFECHA <= ?"),
                       {kInfo, QDate::currentDate()});
        antes_ = estado();
    }

    // Starts the program, logs in as the area head and shows the closing tab.
    bool entrarAlCierre() {
        return mesa_.logIn(
                   QStringLiteral("jefe"), QStringLiteral("jefe1"), kJefe,
                   QStringLiteral(VELTRANO_SCREENSHOT_DIR "/") +
                       (TDB::isPostgres() ? QStringLiteral("postgres") : QStringLiteral("sqlite")),
                   false, 60000) &&
               u().chooseTab(kJefe, QStringLiteral("Cierre de mes"));
    }

    // Chooses the request, presses "Cerrar Mes" and clicks "Sí" in the
    // confirmation, without waiting for anything after the click: the
    // closing runs from that moment.
    bool confirmarCierre() {
        if (!u().clickRow(kJefe, QStringLiteral("dtgCierreMeses"),
                          {hoy(), hoy(), QStringLiteral("Si")}) ||
            !u().press(kJefe, QStringLiteral("cmdCerrar")))
            return false;
        auto s = mesa_.program().waitUntil(
            [](const Snapshot& s) {
                return s.modal() && s.modal()->cls == QLatin1String("QMessageBox");
            },
            30000);
        const Control* si = s ? s->modal()->button(QStringLiteral("Sí")) : nullptr;
        return si && mesa_.input().click(si->centre());
    }

    bool cerrado() {
        return vt::db::flagValue(TDB::scalar(QStringLiteral("SELECT CIEMESCERRADO FROM CIERREMESES "
                                                            "WHERE CIEMESID = ?"),
                                             {solicitud_}))
            .value_or(false);
    }

  private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(mesa_.start(&error), qPrintable(error));
        QVERIFY2(prepareDemoDatabase(carpeta_, &error), qPrintable(error));
    }
    void cleanup() { mesa_.kill(); }

    void killedAndStartedAgain() {
        // A whole closing, untouched: how long it takes, and the state after.
        prepararMes();
        QVERIFY(seMueven_ >= kHorasDelMes);
        PASO(entrarAlCierre());
        PASO(confirmarCierre());
        QElapsedTimer reloj;
        reloj.start();
        QVERIFY(eventually([&] { return cerrado(); }, 300000));
        const qint64 duracion = reloj.elapsed();
        // The list shows the month closed once the program is back.
        PASO(u().clickRow(kJefe, QStringLiteral("dtgCierreMeses"),
                          {hoy(), hoy(), QStringLiteral("Si"), QStringLiteral("Si")}));
        PASO(u().shot(kJefe, QStringLiteral("cierre-completo")));
        despues_ = estado();
        QVERIFY(despues_ != antes_);
        QCOMPARE(TDB::count(QStringLiteral("HORAS"), QStringLiteral("AREID = ? AND HORFECHA <= ?"),
                            {kInfo, QDate::currentDate()}),
                 0L);
        mesa_.kill();

        int vecesAntes = 0, vecesDespues = 0;
        constexpr int kRondas = 6;
        for (int ronda = 0; ronda < kRondas; ++ronda) {
            prepararMes();
            PASO(entrarAlCierre());
            PASO(confirmarCierre());
            // From the click to the usual end; the last round once the
            // commit is seen, so that one kill surely comes after it.
            if (ronda + 1 < kRondas)
                QThread::msleep(duracion * ronda / (kRondas - 1));
            else
                QVERIFY(eventually([&] { return cerrado(); }, 300000));
            mesa_.kill();
            const QString donde = QStringLiteral("ronda %1 de %2 ms, %3 horas")
                                      .arg(ronda)
                                      .arg(duracion)
                                      .arg(seMueven_);
            const QStringList ahora = estado();
            const bool antes = ahora == antes_;
            QVERIFY2(antes || ahora == despues_,
                     qPrintable(donde + QStringLiteral(": ") + diferencia(ahora, despues_) +
                                QStringLiteral("; from before: ") + diferencia(ahora, antes_)));
            ++(antes ? vecesAntes : vecesDespues);

            // Started again: the area head closes the month, or finds it closed.
            PASO(entrarAlCierre());
            if (antes) {
                PASO(confirmarCierre());
                QVERIFY2(eventually([&] { return cerrado(); }, 300000), qPrintable(donde));
            }
            PASO(u().clickRow(kJefe, QStringLiteral("dtgCierreMeses"),
                              {hoy(), hoy(), QStringLiteral("Si"), QStringLiteral("Si")}));
            const QStringList final = estado();
            QVERIFY2(final == despues_,
                     qPrintable(donde + QStringLiteral(": ") + diferencia(final, despues_)));
            mesa_.kill();
        }
        qInfo(
            "killed %d times before the commit, %d times after it (closing of %lld ms, %ld hours)",
            vecesAntes, vecesDespues, duracion, seMueven_);
        QVERIFY(vecesAntes > 0);
        QVERIFY(vecesDespues > 0);
    }
};

VT_TEST_MAIN(tst_KilledClosingX11)
#include "tst_KilledClosingX11.moc"
