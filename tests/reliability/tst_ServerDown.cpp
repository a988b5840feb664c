// The database server stops while a console is open: what the user does
// next ends in a clear Spanish message and the program goes on; once the
// server is back, the same console works again without being reopened.
// The server is reached through a relay that this test takes down and
// brings back (scripts/test's server belongs to every suite at once).

#include <QTest>
#include <memory>

#include "ServerSwitch.h"
#include "consoles/ConsoleBase.h"
#include "consoles/ConsoleFixture.h"
#include "platform/forms/DataGrid.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Toolbar.h"
#include "support/Controls.h"
#include "support/TestSupport.h"

using namespace vt::test::consoles;
using vt::consoles::ConsoleBase;
using vt::forms::Msg::OK;
using vt::test::Boxes;
using vt::test::control;
using TDB = vt::test::TestDatabase;
using vt::test::reliability::ServerSwitch;

namespace {

std::unique_ptr<ServerSwitch> servidor;

}  // namespace

class tst_ServerDown : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        if (!servidor) QSKIP("An embedded SQLite database has no server to stop.");
        TDB::reset();
        loadFixture();
        Boxes::clear();
    }
    void cleanup() {
        if (servidor) servidor->up();
        closeAllWindows();
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    void consoleOutlivesTheServer() {
        logIn(QStringLiteral("ana"), kAna, QStringLiteral("A1"), 5);
        ConsoleBase* console = openConsole(ConsoleBase::Rol::UsuarioComun);
        auto* barra = control<vt::forms::Toolbar>(console, QStringLiteral("tbrBarraHerramientas"));
        auto* grilla = control<vt::forms::DataGrid>(console, QStringLiteral("dtgMesActual"));
        const int filas = grilla->rowCount();
        QVERIFY(filas > 0);

        servidor->down();
        // Ordering reads the hours again: twice, so that a second failure
        // after the first is as clear as the first.
        for (int vez = 0; vez < 2; ++vez) {
            Boxes::answer(OK);
            barra->clickMenuItem(QStringLiteral("ordenar_asc"), QStringLiteral("fecha"));
            QCOMPARE(Boxes::shown().size(), vez + 1);
            const auto& caja = Boxes::shown().last();
            // The Spanish lead says what failed; the driver's own words
            // may follow it.
            QVERIFY2(caja.text.startsWith(QStringLiteral("No se pudo conectar")) ||
                         caja.text.startsWith(QStringLiteral("Se perdió la conexión")),
                     qPrintable(caja.text));
            QVERIFY(caja.style & vt::forms::Msg::Exclamation);
            QVERIFY(console->isVisible());
        }

        servidor->up();
        insertOpen({kAna, QDate(2001, 11, 20), 46, QStringLiteral("AC1"), QStringLiteral("D1"),
                    QStringLiteral("T1")});
        barra->clickMenuItem(QStringLiteral("ordenar_asc"), QStringLiteral("fecha"));
        QCOMPARE(Boxes::shown().size(), 2);
        QCOMPARE(grilla->rowCount(), filas + 1);
    }
};

int main(int argc, char** argv) {
    // Every connection of this process, the test's own included, goes
    // through the relay.
    if (qgetenv("VELTRANO_TEST_BACKEND") == "postgres" &&
        qEnvironmentVariableIsSet("VELTRANO_PG_HOST")) {
        const int port = qEnvironmentVariableIsSet("VELTRANO_PG_PORT")
                             ? qEnvironmentVariableIntValue("VELTRANO_PG_PORT")
                             : 5432;
        servidor = std::make_unique<ServerSwitch>(qgetenv("VELTRANO_PG_HOST").constData(), port);
        qputenv("VELTRANO_PG_PORT", QByteArray::number(servidor->port()));
    }
    tst_ServerDown tc;
    const int status = vt::test::runTests(argc, argv, &tc);
    servidor.reset();
    return status;
}
#include "tst_ServerDown.moc"
