// The About window: its labels from the application object, and the System
// Information button's look-up in the registry, against a registry in memory
// and against the system's, which this system does not have.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "AdminFixture.h"
#include "MemoryRegistry.h"
#include "admin/frmAcercaDe.h"
#include "platform/forms/Application.h"
#include "support/KeyboardAccess.h"

using namespace vt::test::admin;
using vt::admin::frmAcercaDe;
namespace reg = vt::registry;

namespace {

const QString kClaveRuta = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kClaveCarpeta = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString kNoDisponible = QStringLiteral("System Information Is Unavailable At This Time");

}  // namespace

class tst_frmAcercaDe : public QObject {
    Q_OBJECT

    // A folder of its own for every test: a tool one test leaves must not
    // be found by the next.
    std::unique_ptr<QTemporaryDir> dir_;

    // A program that leaves a mark when it runs.
    QString herramienta(const QString& folder, const QString& name) {
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
        file.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marca()).toUtf8());
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    QString marca() const { return dir_->filePath(QStringLiteral("ejecutado")); }

  private slots:
    void init() {
        Boxes::clear();
        dir_ = std::make_unique<QTemporaryDir>();
    }
    void cleanup() {
        closeAllWindows();
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    void showsTheApplicationData() {
        frmAcercaDe& w = open<frmAcercaDe>();
        QCOMPARE(w.windowTitle(), QStringLiteral("Acerca de Veltrano"));
        QCOMPARE(control<QLabel>(&w, "lblTitle")->text(), QStringLiteral("Veltrano"));
        QCOMPARE(control<QLabel>(&w, "lblVersion")->text(), QStringLiteral("Versión 1.0.0"));
        QCOMPARE(control<QLabel>(&w, "lblCopyright")->text(),
                 vt::forms::Application::LegalCopyright());
        QCOMPARE(control<QLabel>(&w, "lblCopyright")->font().pointSizeF(), 8.25);
        QCOMPARE(control<QLabel>(&w, "lblDescription")->text(),
                 vt::forms::Application::FileDescription());
        QCOMPARE(w.width(), twips(7185));
        QVERIFY(w.windowFlags() & Qt::Tool);  // not in the task bar
        QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        auto* ok = control<QPushButton>(&w, "cmdOK");
        auto* sysInfo = control<QPushButton>(&w, "cmdSysInfo");
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(sysInfo->text(), QStringLiteral("&System Info..."));
        QCOMPARE(ok->geometry(), QRect(twips(5640), twips(2625), twips(1467), twips(345)));
        QVERIFY(!ok->isDefault());
        VT_VERIFY_KEYBOARD_ACCESS(&w);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), ok);
        QCOMPARE(vt::test::keyboard::tabWalk(&w, ok, 2), QStringList({"cmdOK", "cmdSysInfo"}));

        // "OK" and the close box unload it; it opens afresh.
        press(ok);
        QVERIFY(!isOpen<frmAcercaDe>());
        open<frmAcercaDe>().close();
        QVERIFY(!isOpen<frmAcercaDe>());
    }

    // Texts as they are, numbers as decimal texts, other types leave the
    // text as it was; a missing key or value, a key that refuses the rights
    // asked for, or a value too long for the buffer give false and an empty
    // text. The key is closed every time.
    void getKeyValue_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << "texto" << true << "C:\\Archivos\\msinfo32.exe";
        QTest::newRow("number 5") << "cinco" << true << "5";
        QTest::newRow("number 260") << "doscientos" << true << "260";
        QTest::newRow("other type") << "binario" << true << "antes";
        QTest::newRow("missing value") << "no hay" << false << "";
        QTest::newRow("too long") << "largo" << false << "";
        QTest::newRow("missing key") << "*sin clave" << false << "";
        QTest::newRow("read-only key") << "*solo lectura" << false << "";
    }
    void getKeyValue() {
        QFETCH(QString, value);
        QFETCH(bool, found);
        QFETCH(QString, text);
        MemoryRegistry registry;
        const QString clave = QStringLiteral("SOFTWARE\\Veltrano");
        registry.setString(reg::LocalMachine, clave, QStringLiteral("texto"),
                           QStringLiteral("C:\\Archivos\\msinfo32.exe"));
        registry.setNumber(reg::LocalMachine, clave, QStringLiteral("cinco"), 5);
        registry.setNumber(reg::LocalMachine, clave, QStringLiteral("doscientos"), 260);
        registry.setValue(reg::LocalMachine, clave, QStringLiteral("binario"),
                          {reg::ValueType::Binary, QByteArray("\x01\x02", 2)});
        registry.setString(reg::LocalMachine, clave, QStringLiteral("largo"),
                           QString(1100, QLatin1Char('x')));
        registry.readOnly(reg::LocalMachine, QStringLiteral("SOFTWARE\\Solo"));
        registry.setString(reg::LocalMachine, QStringLiteral("SOFTWARE\\Solo"),
                           QStringLiteral("solo lectura"), QStringLiteral("x"));

        frmAcercaDe& w = open<frmAcercaDe>();
        QString keyName = clave, valueName = value;
        if (value == QLatin1String("*sin clave")) keyName = QStringLiteral("SOFTWARE\\Otra");
        if (value == QLatin1String("*solo lectura")) {
            keyName = QStringLiteral("software\\solo");
            valueName = QStringLiteral("solo lectura");
        }
        QString keyVal = QStringLiteral("antes");
        QCOMPARE(w.GetKeyValue(reg::LocalMachine, keyName, valueName, keyVal), found);
        QCOMPARE(keyVal, text);
        QCOMPARE(registry.openHandles(), 0);
    }

    // The tool's path comes from "PATH", without a file test; else from the
    // folder of "MSINFO", when it holds MSINFO32.EXE. Every other outcome is
    // the one message, and the window stays open.
    void systemInformation_data() {
        QTest::addColumn<bool>("path");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("toolInFolder");
        QTest::addColumn<bool>("pathRuns");
        QTest::addColumn<bool>("starts");
        QTest::newRow("PATH, folder without the tool") << true << true << false << true << true;
        QTest::newRow("PATH only") << true << false << false << true << true;
        QTest::newRow("folder with the tool") << false << true << true << false << true;
        QTest::newRow("folder without the tool") << false << true << false << false << false;
        QTest::newRow("neither") << false << false << false << false << false;
        QTest::newRow("PATH to no program") << true << false << false << false << false;
    }
    void systemInformation() {
        QFETCH(bool, path);
        QFETCH(bool, folder);
        QFETCH(bool, toolInFolder);
        QFETCH(bool, pathRuns);
        QFETCH(bool, starts);
        MemoryRegistry registry;
        const QString carpeta = dir_->filePath(QStringLiteral("Shared Tools"));
        QDir().mkpath(carpeta);
        if (path)
            registry.setString(reg::LocalMachine, kClaveRuta, QStringLiteral("PATH"),
                               pathRuns ? herramienta(dir_->filePath(QStringLiteral("otra")),
                                                      QStringLiteral("msinfo.sh"))
                                        : dir_->filePath(QStringLiteral("no-existe.exe")));
        if (folder)
            registry.setString(reg::LocalMachine, kClaveCarpeta, QStringLiteral("MSINFO"), carpeta);
        if (toolInFolder) herramienta(carpeta, QStringLiteral("MSINFO32.EXE"));

        frmAcercaDe& w = open<frmAcercaDe>();
        if (!starts) Boxes::answer(Msg::OK);
        press(control(&w, "cmdSysInfo"));
        if (starts) {
            QVERIFY(Boxes::shown().isEmpty());
            QTRY_VERIFY(QFile::exists(marca()));
        } else {
            QCOMPARE(Boxes::shown().size(), 1);
            QCOMPARE(Boxes::shown()[0].text, kNoDisponible);
            QCOMPARE(Boxes::shown()[0].style, Msg::OKOnly);
            QCOMPARE(Boxes::shown()[0].title, QStringLiteral("Veltrano"));
            QVERIFY(!QFile::exists(marca()));
        }
        QVERIFY(isOpen<frmAcercaDe>());
        QCOMPARE(registry.openHandles(), 0);
    }

    // This system has no registry: the button says at once that the tool is
    // unavailable.
    void noRegistryOnThisSystem() {
        frmAcercaDe& w = open<frmAcercaDe>();
        QString keyVal = QStringLiteral("antes");
        QVERIFY(!w.GetKeyValue(reg::LocalMachine, kClaveRuta, QStringLiteral("PATH"), keyVal));
        QCOMPARE(keyVal, QString());
        Boxes::answer(Msg::OK);
        press(control(&w, "cmdSysInfo"));
        QCOMPARE(boxTexts(), QStringList{kNoDisponible});
    }
};

VT_TEST_MAIN(tst_frmAcercaDe)
#include "tst_frmAcercaDe.moc"
