// The program killed in the middle of a month closing, and started again:
// the database is as it was before the closing or as after it, never in
// between, and the closing started again finishes the month. The closing
// runs in a child process (this same executable), killed at points spread
// over the time a whole closing takes.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>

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
const char* const kHijo = "--cerrar";

// The child: closes the request on the data source the parent wrote, saying
// when it starts.
int cerrarComoHijo(const QString& cieMesId) {
    try {
        std::puts("empieza");
        std::fflush(stdout);
        const auto r = vt::consoles::closeMonth(kDsn, cieMesId.toLongLong(), kArea);
        return r.outcome == ClosingOutcome::Closed ? 0 : 2;
    } catch (const vt::db::RuntimeError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 3;
    }
}

// Many hours of the area, most of them on or before the cut-off: the
// fixture's block of 15 October doubled over and over.
void muchasHoras() {
    const QString columnas = QStringLiteral(
        "FUNCEDULA, AREID, ACTID, DESID, FUNINSID, HORFECHA, HORSEMANA, HORVALORHORA, HORHORAS, "
        "HORCATEGORIA, TIPID, HORMONEDA, HORHORARIOINICIAL, HORHORARIOFINAL");
    for (int i = 0; i < 12; ++i)
        TDB::exec(QStringLiteral("INSERT INTO HORAS (%1) SELECT %1 FROM HORAS WHERE AREID = ?")
                      .arg(columnas),
                  {kArea});
}

}  // namespace

class tst_KilledClosing : public QObject {
    Q_OBJECT

    qlonglong solicitud_ = 0;
    QStringList antes_;
    // The closing's expected work: the hours it moves, as they stand before
    // it, and those it leaves.
    QStringList filasQueSeMueven_, filasQueQuedan_, otrasTablas_;
    qint64 duracion_ = 0;  // ms of a whole closing in the child

    // Starts the child on the request; returns once it said it starts.
    bool lanzar(QProcess& hijo) {
        hijo.start(QCoreApplication::applicationFilePath(),
                   {QString::fromLatin1(kHijo), QString::number(solicitud_)});
        if (!hijo.waitForStarted(10000)) return false;
        while (!hijo.canReadLine())
            if (!hijo.waitForReadyRead(20000)) return false;
        return true;
    }

    void prepararMes() {
        TDB::reset();
        loadFixture();
        muchasHoras();
        Solicitud s;
        s.aprobado = true;
        solicitud_ = insertSolicitud(s);
        antes_ = estado();
        // Every row of HORAS with all its columns, its HorId first; HHORAS
        // has the same columns in the same order.
        filasQueSeMueven_.clear();
        filasQueQuedan_.clear();
        for (const QString& fila : filas(QStringLiteral("HORAS"))) {
            const QStringList celdas = fila.split(QLatin1Char('|'));
            const bool mueve = celdas.value(2) == kArea &&
                               QDate::fromString(celdas.value(6), Qt::ISODate) <= kFechaCierre;
            (mueve ? filasQueSeMueven_ : filasQueQuedan_) << fila;
        }
        otrasTablas_ = filas(QStringLiteral("HORAS_RUBROS_MATERIAS"));
    }

    // The whole closing and nothing else: the moved hours archived with
    // every column as it was, the rest still open, the request closed.
    bool comoDespues() {
        return filas(QStringLiteral("HORAS")) == filasQueQuedan_ &&
               filas(QStringLiteral("HHORAS")) == filasQueSeMueven_ &&
               filas(QStringLiteral("HORAS_RUBROS_MATERIAS")) == otrasTablas_ &&
               flag(solicitud_, QStringLiteral("CIEMESCERRADO"));
    }

  private slots:
    void killedAndStartedAgain() {
        // A whole closing, untouched: how long it takes, and the state after.
        prepararMes();
        {
            QProcess hijo;
            QVERIFY(lanzar(hijo));
            QElapsedTimer reloj;
            reloj.start();
            QVERIFY(hijo.waitForFinished(120000));
            duracion_ = reloj.elapsed();
            QCOMPARE(hijo.exitCode(), 0);
            QVERIFY(filasQueSeMueven_.size() > 2000);
            QVERIFY(comoDespues());
        }

        int vecesAntes = 0, vecesDespues = 0;
        constexpr int kRondas = 5;
        for (int ronda = 0; ronda < kRondas; ++ronda) {
            prepararMes();
            {
                QProcess hijo;
                QVERIFY(lanzar(hijo));
                // From the start to a little past the usual end.
                QThread::msleep(duracion_ * ronda * 5 / (4 * (kRondas - 1)));
                ::kill(pid_t(hijo.processId()), SIGKILL);
                QVERIFY(hijo.waitForFinished(20000));
            }
            // Started again: whatever the killed process left is either
            // nothing or the whole closing.
            const QStringList ahora = estado();
            const QString donde = QStringLiteral("ronda %1 de %2 ms").arg(ronda).arg(duracion_);
            const bool antes = ahora == antes_;
            QVERIFY2(antes || comoDespues(), qPrintable(donde));
            ++(antes ? vecesAntes : vecesDespues);
            // Closing again finishes the month, or finds it finished.
            const auto r = vt::consoles::closeMonth(kDsn, solicitud_, kArea);
            QCOMPARE(r.outcome, antes ? ClosingOutcome::Closed : ClosingOutcome::AlreadyClosed);
            QVERIFY2(comoDespues(), qPrintable(donde));
        }
        qInfo("killed %d times before the commit, %d times after it (closing of %lld ms)",
              vecesAntes, vecesDespues, duracion_);
        QVERIFY(vecesAntes > 0);
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], kHijo) == 0) {
        QCoreApplication app(argc, argv);
        return cerrarComoHijo(QString::fromLocal8Bit(argv[2]));
    }
    tst_KilledClosing tc;
    return vt::test::runTests(argc, argv, &tc);
}
#include "tst_KilledClosing.moc"
