#include "capture/HorasWindowBase.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>

#include "data/HoursQuery.h"
#include "data/Values.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Format.h"
#include "platform/forms/Guard.h"
#include "platform/forms/Screen.h"
#include "session/Session.h"

namespace vt::capture {

using vt::forms::BoundCheckBox;
using vt::forms::BoundTextBox;
using vt::forms::DataCombo;
using vt::forms::DataControl;
using vt::forms::twips;

namespace {

// Layout of both tabs, in twips.
constexpr int kRowHeight = 315;
constexpr int kLeftLabel = 600;
constexpr int kLeftField = 2340;
constexpr int kRightLabel = 5040;
constexpr int kRightField = 6480;
constexpr int kFieldWidth = 2520;

void place(QWidget* widget, int left, int top, int width, int height = kRowHeight) {
    widget->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

QLabel* labelFor(QWidget* page, const QString& text, QWidget* buddy, int left, int top,
                 int width = 1680) {
    auto* label = new QLabel(text, page);
    label->setBuddy(buddy);
    place(label, left, top, width);
    return label;
}

void separator(QWidget* page, int top) {
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    place(line, 120, top, 8880, 30);
}

void decoration(QWidget* page, QStyle::StandardPixmap pixmap, int top) {
    auto* image = new QLabel(page);
    image->setPixmap(page->style()->standardIcon(pixmap).pixmap(16, 16));
    place(image, 180, top, 300, 300);
}

BoundTextBox* textBox(QWidget* page, const QString& name) {
    auto* box = new BoundTextBox(page);
    box->setObjectName(name);
    return box;
}

DataCombo* dataCombo(QWidget* page, const QString& name, DataControl* rowSource,
                     const QString& listField, const QString& boundColumn) {
    auto* combo = new DataCombo(page);
    combo->setObjectName(name);
    combo->setRowSource(rowSource);
    combo->setListField(listField);
    combo->setBoundColumn(boundColumn);
    return combo;
}

// A button with a picture; its caption is also its accessible name.
QPushButton* button(QWidget* page, const QString& name, QStyle::StandardPixmap picture,
                    const QString& caption, const QString& toolTip) {
    auto* pushButton = new QPushButton(page->style()->standardIcon(picture), caption, page);
    pushButton->setObjectName(name);
    pushButton->setToolTip(toolTip);
    pushButton->setAccessibleName(caption);
    return pushButton;
}

QComboBox* pickList(QWidget* page, const QString& name, const QStringList& items) {
    auto* combo = new QComboBox(page);
    combo->setObjectName(name);
    combo->setEditable(false);
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    return combo;
}

// By the rule of the bound check boxes, so that the billing check box and
// the enabling of the rate agree; an empty flag counts as false.
bool isTrue(const QVariant& value) {
    return vt::db::flagValue(value).value_or(false);
}

// The text of the chosen item of a pick-only list; the empty text (not a
// null one, so that it is stored as such) when nothing is chosen.
QString chosenText(const QComboBox* list) {
    return list->currentIndex() >= 0 ? list->currentText() : QStringLiteral("");
}

// The value of a column in the row of the entry chosen in a data combo.
QVariant chosenRowValue(const DataCombo* combo, DataControl* rowSource, const QString& field) {
    const int chosen = const_cast<DataCombo*>(combo)->binding().chosenIndex();
    if (chosen < 0 || !rowSource->hasRecordset()) return {};
    vt::db::Recordset& rows = rowSource->Recordset();
    const int column = rows.fieldIndex(field);
    if (column < 0 || chosen >= rows.RecordCount()) return {};
    return rows.value(chosen, column);
}

const QString kContratosQuery = QStringLiteral(
    "SELECT * FROM FUNCIONARIOS_INSTITUTOS FI, INSTITUTOS I, FUNCIONARIOS F, AREAS A WHERE "
    "FI.FUNCEDULA=? AND FI.INSID=I.INSID AND FI.FUNCEDULA=F.FUNCEDULA AND FI.AREID=A.AREID");
const QString kActividadesQuery = QStringLiteral(
    "SELECT * FROM AREAS_ACTIVIDADES AA, ACTIVIDADES ACT WHERE AA.AREID=? AND "
    "AA.ACTID=ACT.ACTID");
const QString kRubrosQuery = QStringLiteral(
    "SELECT R.RUBID, R.RUBDESCRIPCION FROM RUBROS R, DOCENTES_RUBROS_MATERIAS DRM WHERE "
    "R.RUBID=DRM.RUBID AND DRM.ACTID=?");
const QString kMateriasQuery = QStringLiteral(
    "SELECT * FROM MATERIAS M, RUBROS R, DOCENTES_RUBROS_MATERIAS DRM WHERE M.MATID=DRM.MATID "
    "AND R.RUBID=DRM.RUBID AND DRM.ACTID=? AND R.RUBID=?");

}  // namespace

HorasWindowBase::HorasWindowBase(const QString& objectName, const QString& caption) {
    setObjectName(objectName);
    setWindowTitle(caption);

    auto dataControl = [this](const QString& name, const QString& query) {
        auto* control = new DataControl(this, name);
        control->setObjectName(name);
        control->setRecordSource(query);
        return control;
    };
    adcHoras = dataControl(QStringLiteral("adcHoras"), QStringLiteral("SELECT * FROM HORAS"));
    adcHorasRubrosMaterias = dataControl(QStringLiteral("adcHorasRubrosMaterias"),
                                         QStringLiteral("SELECT * FROM HORAS_RUBROS_MATERIAS"));
    // These two only take rows: the whole tables are never fetched.
    adcHoras->cursorLocation = DataControl::CursorLocation::Server;
    adcHorasRubrosMaterias->cursorLocation = DataControl::CursorLocation::Server;
    adcContratos = dataControl(
        QStringLiteral("adcContratos"),
        QStringLiteral("SELECT * FROM FUNCIONARIOS_INSTITUTOS FI, INSTITUTOS I, FUNCIONARIOS F, "
                       "AREAS A WHERE FI.INSID=I.INSID AND FI.FUNCEDULA=F.FUNCEDULA AND "
                       "FI.AREID=A.AREID"));
    adcAreas = dataControl(QStringLiteral("adcAreas"), QStringLiteral("SELECT * FROM AREAS"));
    adcActividades =
        dataControl(QStringLiteral("adcActividades"), QStringLiteral("SELECT * FROM ACTIVIDADES"));
    adcDestinos =
        dataControl(QStringLiteral("adcDestinos"), QStringLiteral("SELECT * FROM DESTINOS"));
    adcTipoHoras =
        dataControl(QStringLiteral("adcTipoHoras"), QStringLiteral("SELECT * FROM TIPOHORAS"));
    adcRubros = dataControl(QStringLiteral("adcRubros"), QStringLiteral("SELECT * FROM RUBROS"));
    adcMaterias =
        dataControl(QStringLiteral("adcMaterias"), QStringLiteral("SELECT * FROM MATERIAS"));

    tabRegistroHoras = new QTabWidget(this);
    tabRegistroHoras->setObjectName(QStringLiteral("tabRegistroHoras"));
    place(tabRegistroHoras, 120, 120, 9240, 6555);
    auto* horas = new QWidget;
    horas->setObjectName(QStringLiteral("tabHoras"));
    auto* contrato = new QWidget;
    contrato->setObjectName(QStringLiteral("tabContrato"));
    tabRegistroHoras->addTab(horas, QStringLiteral("Horas"));
    tabRegistroHoras->addTab(contrato, QStringLiteral("Contrato"));
    buildHorasTab(horas);
    buildContratoTab(contrato);
    tabRegistroHoras->setCurrentIndex(0);

    // Only computes the week number; never shown.
    mvSemana = new QCalendarWidget(this);
    mvSemana->setObjectName(QStringLiteral("mvSemana"));
    mvSemana->setVisible(false);

    setClientSizeTwips(9480, 6795);
    centerOnScreen();
    connectHandlers();
}

HorasWindowBase::~HorasWindowBase() = default;

void HorasWindowBase::buildHorasTab(QWidget* page) {
    int top = 240;
    txtHoras = textBox(page, QStringLiteral("txtHoras"));
    txtHoras->bind(adcHoras, QStringLiteral("HorHoras"));
    txtHoras->setMaxLength(6);
    txtHoras->setDisplayFormat(vt::data::DisplayFormat::Amount);
    dtcTipoHoras = dataCombo(page, QStringLiteral("dtcTipoHoras"), adcTipoHoras,
                             QStringLiteral("TipDescripcion"), QStringLiteral("TipId"));
    dtcTipoHoras->setDataSource(adcHoras, QStringLiteral("TipId"));
    decoration(page, QStyle::SP_FileDialogDetailedView, top);
    labelFor(page, QStringLiteral("Horas:"), txtHoras, kLeftLabel, top);
    place(txtHoras, kLeftField, top, 1200);
    labelFor(page, QStringLiteral("Tipo de horas:"), dtcTipoHoras, kRightLabel, top);
    place(dtcTipoHoras, kRightField, top, kFieldWidth);
    separator(page, top + 435);

    top = 720;
    dtpFechas[0] = new QDateEdit(page);
    dtpFechas[0]->setObjectName(QStringLiteral("dtpFechas0"));
    dtpFechas[0]->setCalendarPopup(true);
    dtpFechas[0]->setDisplayFormat(vt::data::DisplayFormat::Date);
    txtSemana = textBox(page, QStringLiteral("txtSemana"));
    txtSemana->bind(adcHoras, QStringLiteral("HorSemana"));
    txtSemana->setEnabled(false);
    decoration(page, QStyle::SP_FileDialogInfoView, top);
    labelFor(page, QStringLiteral("Fecha:"), dtpFechas[0], kLeftLabel, top);
    place(dtpFechas[0], kLeftField, top, 1500);
    labelFor(page, QStringLiteral("Semana:"), txtSemana, kRightLabel, top);
    place(txtSemana, kRightField, top, 700);

    top += 480;
    dtcAreas = dataCombo(page, QStringLiteral("dtcAreas"), adcAreas,
                         QStringLiteral("AreDescripcion"), QStringLiteral("AreId"));
    dtcAreas->setDataSource(adcHoras, QStringLiteral("AreId"));
    dtcDestinos = dataCombo(page, QStringLiteral("dtcDestinos"), adcDestinos,
                            QStringLiteral("DesDescripcion"), QStringLiteral("DesId"));
    dtcDestinos->setDataSource(adcHoras, QStringLiteral("DesId"));
    labelFor(page, QStringLiteral("Area:"), dtcAreas, kLeftLabel, top);
    place(dtcAreas, kLeftField, top, kFieldWidth);
    labelFor(page, QStringLiteral("Destino:"), dtcDestinos, kRightLabel, top);
    place(dtcDestinos, kRightField, top, kFieldWidth);

    top += 480;
    dtcActividades = dataCombo(page, QStringLiteral("dtcActividades"), adcActividades,
                               QStringLiteral("ActDescripcion"), QStringLiteral("ActId"));
    dtcActividades->setDataSource(adcHoras, QStringLiteral("ActId"));
    dtcActividades->setEnabled(false);
    dtcRubros = dataCombo(page, QStringLiteral("dtcRubros"), adcRubros,
                          QStringLiteral("RubDescripcion"), QStringLiteral("RubId"));
    dtcRubros->setEnabled(false);
    labelFor(page, QStringLiteral("Actividad:"), dtcActividades, kLeftLabel, top);
    place(dtcActividades, kLeftField, top, kFieldWidth);
    labelFor(page, QStringLiteral("Rubro:"), dtcRubros, kRightLabel, top);
    place(dtcRubros, kRightField, top, kFieldWidth);
    separator(page, top + 435);

    top += 600;
    dtcMaterias = dataCombo(page, QStringLiteral("dtcMaterias"), adcMaterias,
                            QStringLiteral("MatDescripcion"), QStringLiteral("MatId"));
    dtcMaterias->setEnabled(false);
    cboTurno = pickList(page, QStringLiteral("cboTurno"), vt::data::shiftItems());
    cboTurno->setEnabled(false);
    decoration(page, QStyle::SP_FileDialogListView, top);
    labelFor(page, QStringLiteral("Materia:"), dtcMaterias, kLeftLabel, top);
    place(dtcMaterias, kLeftField, top, kFieldWidth);
    labelFor(page, QStringLiteral("Turno:"), cboTurno, kRightLabel, top);
    place(cboTurno, kRightField, top, 1500);

    top += 480;
    txtHorarioInicial = textBox(page, QStringLiteral("txtHorarioInicial"));
    txtHorarioInicial->bind(adcHoras, QStringLiteral("HorHorarioInicial"));
    txtHorarioInicial->setDisplayFormat(vt::data::DisplayFormat::Time);
    txtHorarioInicial->setEnabled(false);
    txtHorarioFinal = textBox(page, QStringLiteral("txtHorarioFinal"));
    txtHorarioFinal->bind(adcHoras, QStringLiteral("HorHorarioFinal"));
    txtHorarioFinal->setDisplayFormat(vt::data::DisplayFormat::Time);
    txtHorarioFinal->setEnabled(false);
    labelFor(page, QStringLiteral("Horario:"), txtHorarioInicial, kLeftLabel, top);
    place(txtHorarioInicial, kLeftField, top, 900);
    labelFor(page, QStringLiteral("a"), txtHorarioFinal, kLeftField + 1020, top, 200);
    place(txtHorarioFinal, kLeftField + 1320, top, 900);
    separator(page, top + 435);

    top += 600;
    txtValorHora = textBox(page, QStringLiteral("txtValorHora"));
    txtValorHora->bind(adcHoras, QStringLiteral("HorValorHora"));
    txtValorHora->setMaxLength(6);
    txtValorHora->setEnabled(false);
    cboMoneda = pickList(page, QStringLiteral("cboMoneda"), vt::data::currencyItems());
    decoration(page, QStyle::SP_DriveHDIcon, top);
    labelFor(page, QStringLiteral("Valor de la hora:"), txtValorHora, kLeftLabel, top);
    place(txtValorHora, kLeftField, top, 1200);
    labelFor(page, QStringLiteral("Moneda:"), cboMoneda, kRightLabel, top);
    place(cboMoneda, kRightField, top, kFieldWidth);

    top += 480;
    txtCategoria = textBox(page, QStringLiteral("txtCategoria"));
    txtCategoria->bind(adcHoras, QStringLiteral("HorCategoria"));
    txtCategoria->setMaxLength(2);
    txtCategoria->setEnabled(false);
    labelFor(page, QStringLiteral("Categoría:"), txtCategoria, kLeftLabel, top);
    place(txtCategoria, kLeftField, top, 600);

    top += 720;
    cmdGuardar = button(page, QStringLiteral("cmdGuardar"), QStyle::SP_DialogSaveButton,
                        QStringLiteral("Guardar"), QStringLiteral("Guarda los cambios"));
    place(cmdGuardar, 5040, top, 1800, 495);
    cmdCerrar =
        button(page, QStringLiteral("cmdCerrar"), QStyle::SP_DialogCloseButton,
               QStringLiteral("Cerrar"), QStringLiteral("Cerrar la ventana de registro de horas"));
    place(cmdCerrar, 7080, top, 1800, 495);
}

void HorasWindowBase::buildContratoTab(QWidget* page) {
    int top = 240;
    dtcContratos = dataCombo(page, QStringLiteral("dtcContratos"), adcContratos,
                             QStringLiteral("FunInsId"), QStringLiteral("FunInsId"));
    dtcContratos->setDataSource(adcHoras, QStringLiteral("FunInsId"));
    labelFor(page, QStringLiteral("Seleccione el código de contrato:"), dtcContratos, kLeftLabel,
             top, 3000);
    place(dtcContratos, 3720, top, 1500);

    top += 480;
    for (int index = 1; index < 3; ++index) {
        auto* picker = new QDateEdit(page);
        dtpFechas[index] = picker;
        picker->setObjectName(QStringLiteral("dtpFechas%1").arg(index));
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(vt::data::DisplayFormat::ContractDate);
        picker->setEnabled(false);
        // Blank until a contract with dates is chosen.
        picker->setMinimumDate(QDate(100, 1, 1));
        picker->setSpecialValueText(QStringLiteral(" "));
        picker->setDate(picker->minimumDate());
    }
    labelFor(page, QStringLiteral("Inicio:"), dtpFechas[1], kLeftLabel, top);
    place(dtpFechas[1], kLeftField, top, 1500);
    labelFor(page, QStringLiteral("Fin:"), dtpFechas[2], kRightLabel, top);
    place(dtpFechas[2], kRightField, top, 1500);

    // The contract's and its staff member's columns, two to a row, shown only.
    struct Shown {
        BoundTextBox*& box;
        const char* name;
        const char* field;
        QString label;
        QString format = {};  // times and values as every window shows them
    };
    auto shownRows = [&](std::initializer_list<Shown> fields) {
        bool left = true;
        for (const Shown& shown : fields) {
            shown.box = textBox(page, QLatin1String(shown.name));
            shown.box->setDisplayFormat(shown.format);
            shown.box->bind(adcContratos, QLatin1String(shown.field));
            shown.box->setEnabled(false);
            labelFor(page, shown.label, shown.box, left ? kLeftLabel : kRightLabel, top);
            place(shown.box, left ? kLeftField : kRightField, top, kFieldWidth);
            if (!left) top += 480;
            left = !left;
        }
        if (!left) top += 480;
    };

    top += 480;
    shownRows({
        {txtContratoInstituto, "txtContratoInstituto", "InsDescripcion",
         QStringLiteral("Instituto:")},
        {txtContratoArea, "txtContratoArea", "AreDescripcion", QStringLiteral("Area:")},
        {txtContratoValorHora, "txtContratoValorHora", "FunInsValor_Hora",
         QStringLiteral("Valor hora:"), vt::data::DisplayFormat::Amount},
        {txtContratoMoneda, "txtContratoMoneda", "FunInsMoneda", QStringLiteral("Moneda:")},
        {txtContratoHorasSemanales, "txtContratoHorasSemanales", "FunInsHoras_Semanales",
         QStringLiteral("Horas semanales:"), vt::data::DisplayFormat::Amount},
        {txtContratoCategoria, "txtContratoCategoria", "FunInsCategoria",
         QStringLiteral("Categoría:")},
        {txtContratoHoraEntrada, "txtContratoHoraEntrada", "FunInsHorarioEntrada",
         QStringLiteral("H.entrada:"), vt::data::DisplayFormat::ContractStart},
        {txtContratoHoraSalida, "txtContratoHoraSalida", "FunInsHorarioSalida",
         QStringLiteral("H.salida:"), vt::data::DisplayFormat::Time},
    });

    chkFacturador = new BoundCheckBox(QStringLiteral("Factura las horas"), page);
    chkFacturador->setObjectName(QStringLiteral("chkFacturador"));
    chkFacturador->setAccessibleName(chkFacturador->text());
    chkFacturador->bind(adcContratos, QStringLiteral("FunFacturador"));
    chkFacturador->setEnabled(false);
    place(chkFacturador, kLeftLabel, top, 3000);
    top += 480;

    shownRows({
        {txtCedula, "txtCedula", "FunCedula", QStringLiteral("Cedula:")},
        {txtNombres, "txtNombres", "FunNombres", QStringLiteral("Nombres:")},
        {txtApellidos, "txtApellidos", "FunApellidos", QStringLiteral("Apellidos:")},
        {txtDireccion, "txtDireccion", "FunDireccion", QStringLiteral("Dirección:")},
        {txtTelefonos, "txtTelefonos", "FunTelefonos", QStringLiteral("Telefonos:")},
    });
}

void HorasWindowBase::connectHandlers() {
    using vt::forms::connectGuarded;
    for (int index = 0; index < 3; ++index)
        connectGuarded(dtpFechas[index], &QDateEdit::dateChanged, this,
                       [this, index](const QDate&) { dtpFechas_Change(index); });
    connectGuarded(dtcAreas, &DataCombo::Change, this, [this] { dtcAreas_Change(); });
    connectGuarded(dtcActividades, &DataCombo::Change, this, [this] { dtcActividades_Change(); });
    connectGuarded(dtcRubros, &DataCombo::Change, this, [this] { dtcRubros_Change(); });
    connectGuarded(dtcContratos, &DataCombo::Change, this, [this] { dtcContratos_Change(); });
    connectGuarded(cmdGuardar, &QPushButton::clicked, this, [this] { cmdGuardar_Click(); });
    connectGuarded(cmdCerrar, &QPushButton::clicked, this, [this] { cmdCerrar_Click(); });
}

void HorasWindowBase::openDesignQueries() {
    for (DataControl* control :
         {adcAreas, adcActividades, adcDestinos, adcTipoHoras, adcRubros, adcMaterias})
        control->Refresh();
    for (DataCombo* combo :
         {dtcAreas, dtcActividades, dtcDestinos, dtcTipoHoras, dtcRubros, dtcMaterias})
        combo->Refresh();
}

void HorasWindowBase::loadContracts() {
    adcContratos->setRecordSource(kContratosQuery, {vt::startup::CedulaActual});
    adcContratos->Refresh();
    dtcContratos->Refresh();
    vt::db::Recordset& contracts = adcContratos->Recordset();
    if (contracts.RecordCount() > 0) contracts.MoveFirst();
}

void HorasWindowBase::shareSaveConnection() {
    // The block row and its budget-line row are written in one transaction,
    // so both data controls must write through the same connection.
    auto connection = vt::db::Connection::open(adcHoras->ConnectionString);
    adcHoras->setConnection(connection);
    adcHorasRubrosMaterias->setConnection(connection);
}

QString HorasWindowBase::activitiesAreaKey() const {
    // The entry window looks the area up without the blanks around its key.
    return vt::data::trimBlanks(dtcAreas->BoundText());
}

QString HorasWindowBase::budgetLinesActivityKey() const {
    return blockActivity().toString();
}

QString HorasWindowBase::subjectsQuery() const {
    return kMateriasQuery;
}

QVariant HorasWindowBase::blockActivity() const {
    const vt::forms::ListBinding& list = dtcActividades->binding();
    if (list.chosenIndex() >= 0) return dtcActividades->BoundText();
    if (list.dataChanged() || !adcHoras->hasRecordset()) return {};
    vt::db::Recordset& block = adcHoras->Recordset();
    if (block.BOF() || block.EOF()) return {};
    return block.Fields(QStringLiteral("ActId"));
}

bool HorasWindowBase::activityTeaches(const QVariant& activity) const {
    if (activity.isNull() || activity.toString().isEmpty()) return false;
    if (dtcActividades->binding().chosenIndex() >= 0 &&
        dtcActividades->BoundText() == activity.toString())
        return isTrue(chosenActivityField(QStringLiteral("ActEsDocente")));
    // An activity the list does not offer: one look-up, on the window's own
    // connection (inside the save's transaction when the save asks).
    auto rows = adcHoras->connection()->openRecordset(
        QStringLiteral("SELECT ActEsDocente FROM ACTIVIDADES WHERE ActId=?"), {activity});
    return rows->RecordCount() > 0 && isTrue(rows->value(0, 0));
}

QVariant HorasWindowBase::chosenActivityField(const QString& field) const {
    return chosenRowValue(dtcActividades, adcActividades, field);
}

bool HorasWindowBase::contractBillsHours() const {
    return isTrue(currentContractField(QStringLiteral("FunFacturador")));
}

QVariant HorasWindowBase::keyOrNull(const QString& boundText) {
    return boundText.isEmpty() ? QVariant() : QVariant(boundText);
}

void HorasWindowBase::copyContractRateAndCategory() {
    txtValorHora->setText(vt::forms::formatValue(
        currentContractField(QStringLiteral("FunInsValor_Hora")), QString()));
    txtCategoria->setText(
        vt::forms::formatValue(currentContractField(QStringLiteral("FunInsCategoria")), QString()));
}

QVariant HorasWindowBase::currentContractField(const QString& field) const {
    if (!adcContratos->hasRecordset()) return {};
    vt::db::Recordset& contracts = adcContratos->Recordset();
    if (contracts.BOF() || contracts.EOF()) return {};
    return contracts.Fields(field);
}

QString HorasWindowBase::chosenCurrency() const {
    return chosenText(cboMoneda);
}

QString HorasWindowBase::chosenShift() const {
    return chosenText(cboTurno);
}

void HorasWindowBase::setBillingEditable(bool editable) {
    txtValorHora->setEnabled(editable);
    txtCategoria->setEnabled(editable);
}

void HorasWindowBase::dtpFechas_Change(int index) {
    // The contract's dates are shown only.
    if (index != 0) return;
    mvSemana->setSelectedDate(dtpFechas[0]->date());
    const qint16 week = qint16(vt::data::weekOfBlock(dtpFechas[0]->date()));
    txtSemana->setText(QString::number(week));
}

void HorasWindowBase::dtcAreas_Change() {
    dtcActividades->setEnabled(true);
    adcActividades->setRecordSource(kActividadesQuery, {activitiesAreaKey()});
    adcActividades->Refresh();
    dtcActividades->Refresh();
}

void HorasWindowBase::dtcActividades_Change() {
    if (blockActivityTeaches()) {
        for (QWidget* control : std::initializer_list<QWidget*>{dtcRubros, dtcMaterias, cboTurno,
                                                                txtHorarioInicial, txtHorarioFinal})
            control->setEnabled(true);
        adcRubros->setRecordSource(kRubrosQuery, {budgetLinesActivityKey()});
        adcRubros->Refresh();
        dtcRubros->Refresh();
    } else {
        // The times stay as an earlier teaching activity left them.
        for (QWidget* control : std::initializer_list<QWidget*>{dtcRubros, dtcMaterias, cboTurno})
            control->setEnabled(false);
    }
}

void HorasWindowBase::dtcRubros_Change() {
    adcMaterias->setRecordSource(subjectsQuery(),
                                 {blockActivity().toString(), dtcRubros->BoundText()});
    adcMaterias->Refresh();
    dtcMaterias->Refresh();
    dtcMaterias->setEnabled(true);
}

void HorasWindowBase::dtcContratos_Change() {
    // The chosen contract's row becomes the current one, so that the
    // "Contrato" tab, the dates and the saved contract follow the choice.
    const int chosen = dtcContratos->binding().chosenIndex();
    if (chosen >= 0 && adcContratos->hasRecordset()) {
        vt::db::Recordset& contracts = adcContratos->Recordset();
        if (chosen < contracts.RecordCount() && contracts.currentRowIndex() != chosen)
            contracts.setAbsolutePosition(chosen + 1);
    }
    const QVariant inicio = currentContractField(QStringLiteral("FunInsInicio"));
    const QVariant final_ = currentContractField(QStringLiteral("FunInsFinal"));
    dtpFechas[1]->setDate(inicio.toDate().isValid() ? inicio.toDate()
                                                    : dtpFechas[1]->minimumDate());
    dtpFechas[2]->setDate(final_.toDate().isValid() ? final_.toDate()
                                                    : dtpFechas[2]->minimumDate());
    // The user's choice of a contract brings its rate and category, as the
    // entry window's load brings the first contract's; a stored block shown
    // by the modify window keeps its own.
    if (dtcContratos->binding().dataChanged()) copyContractRateAndCategory();
    setBillingEditable(chkFacturador->isChecked());
}

void HorasWindowBase::writeBlockRow() {
    vt::db::Recordset& block = adcHoras->Recordset();
    block.setField(QStringLiteral("HorMoneda"), chosenCurrency());
    block.setField(QStringLiteral("HorFecha"), dtpFechas[0]->date());
    block.setField(QStringLiteral("FunInsId"), currentContractField(QStringLiteral("FunInsId")));
    block.Move(0);
    rememberForRollback(block);
    block.Update();
}

void HorasWindowBase::rememberForRollback(vt::db::Recordset& recordset) {
    for (const Undo& undo : undo_)
        if (undo.recordset == &recordset) return;
    undo_.push_back({&recordset, recordset.snapshot()});
}

void HorasWindowBase::undoAfterRollback() {
    for (auto undo = undo_.rbegin(); undo != undo_.rend(); ++undo)
        undo->recordset->restore(undo->state);
    undo_.clear();
}

void HorasWindowBase::cmdGuardar_Click() {
    undo_.clear();
    try {
        vt::db::Transaction transaction(adcHoras->connection(), true);
        writeBlockRow();
        // Teaching by the activity the row now holds: an activity that the
        // list does not show (its area no longer lists it) is still the block's.
        writeTeachingRow(activityTeaches(adcHoras->Recordset().Fields(QStringLiteral("ActId"))));
        transaction.commit();
    } catch (const vt::db::RuntimeError& error) {
        // The transaction has rolled back: nothing of this save is stored, and
        // the rows are put back as they were, with the user's entries.
        undoAfterRollback();
        reportSaveError(error);
        return;
    }
    undo_.clear();
    // The rows are stored; re-reading the budget-line rows cannot undo that,
    // so the window closes whatever this reports.
    vt::forms::runGuarded([this] { adcHorasRubrosMaterias->Refresh(); });
    Unload();
}

void HorasWindowBase::cmdCerrar_Click() {
    Unload();
}

}  // namespace vt::capture
