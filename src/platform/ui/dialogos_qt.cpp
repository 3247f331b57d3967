/*
 * Shows the program's modal dialogs with Qt widgets: message boxes, text input, open and save file
 * pickers, print setup, a date picker and a message that closes itself. Each dialog is parented to
 * Padre(), so it opens over whatever the user is looking at, and each runs its own exec() loop. A
 * result is returned only on acceptance; otherwise the caller gets an empty optional or a default
 * answer. For message boxes, the `estilo` integer packs the icon, the button set and the default
 * button into separate bit fields, which IconoQt, BotonesDe and Mensaje each read.
 */
#include "platform/ui/dialogos.h"

#include "platform/ui/aplicacion.h"
#include "platform/ui/conexion_cups.h"
#include "platform/ui/pagina_en_dialogos.h"
#include "platform/ui/pagina_impresora.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

namespace {

// Prefers the active modal widget, so a dialog opened from inside another dialog sits over it.
// Without one it uses the active window, which may be null; the dialog is then top-level.
QWidget* Padre() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// Only the bits under 0x70 choose the icon, so the button and default-button bits in the same
// `estilo` do not disturb it. A value matching no case shows no icon.
QMessageBox::Icon IconoQt(int estilo) {
    switch (estilo & 0x70) {
    case kIconoCritico: return QMessageBox::Critical;
    case kIconoPregunta: return QMessageBox::Question;
    case kIconoExclamacion: return QMessageBox::Warning;
    case kIconoInformacion: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Pairs a Qt standard button, which brings its role, with the answer Mensaje reports and the
// Spanish caption shown in place of Qt's own.
struct BotonMensaje {
    QMessageBox::StandardButton boton;
    Respuesta respuesta;
    const char* texto;
};

// The low four bits choose the set, and a value matching no case gives a lone "Aceptar". The order
// of the returned list is both the order of the buttons and the index that the default-button bits
// refer to.
QList<BotonMensaje> BotonesDe(int estilo) {
    const BotonMensaje aceptar{QMessageBox::Ok, kAceptar, "Aceptar"};
    const BotonMensaje cancelar{QMessageBox::Cancel, kCancelar, "Cancelar"};
    const BotonMensaje abortar{QMessageBox::Abort, kAbortar, "Abortar"};
    const BotonMensaje reintentar{QMessageBox::Retry, kReintentar, "Reintentar"};
    const BotonMensaje ignorar{QMessageBox::Ignore, kIgnorar, "Ignorar"};
    const BotonMensaje si{QMessageBox::Yes, kSi, "Sí"};
    const BotonMensaje no{QMessageBox::No, kNo, "No"};
    switch (estilo & 0x0F) {
    case kAceptarCancelar: return {aceptar, cancelar};
    case kAbortarReintentarIgnorar: return {abortar, reintentar, ignorar};
    case kSiNoCancelar: return {si, no, cancelar};
    case kSiNo: return {si, no};
    case kReintentarCancelar: return {reintentar, cancelar};
    default: return {aceptar};
    }
}

// An empty title becomes the application's name, so no dialog opens with a blank caption.
QString Titulo(const QString& titulo) {
    return titulo.isEmpty() ? QCoreApplication::applicationName() : titulo;
}

// "*.xlsx" gives "xlsx"; patterns with wildcards elsewhere give nothing.
QString SufijoDe(const QString& filtroQt) {
    // Only the first "(*.ext" followed by a space or ")" counts. For example, "Libros (*.xlsx
    // *.xls)" gives "xlsx". The expression is static, so it is compiled once.
    static const QRegularExpression patron(QStringLiteral("\\(\\*\\.([A-Za-z0-9_]+)[ )]"));
    const QRegularExpressionMatch m = patron.match(filtroQt);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Replaces the captions of Qt's own file dialog with Spanish ones; only the accept button's text
// differs between opening and saving.
void EtiquetasArchivo(QFileDialog& d, const QString& aceptar) {
    d.setLabelText(QFileDialog::Accept, aceptar);
    d.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    d.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    d.setLabelText(QFileDialog::FileName, QStringLiteral("Nombre:"));
    d.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
}

}  // namespace

int DialogosQt::Mensaje(const QString& texto, int estilo, const QString& titulo) {
    const QList<BotonMensaje> botones = BotonesDe(estilo);
    // NoButton, so the box shows only the buttons added below.
    QMessageBox box(IconoQt(estilo), Titulo(titulo), texto, QMessageBox::NoButton, Padre());
    QList<QPushButton*> creados;
    for (const BotonMensaje& b : botones) {
        QPushButton* boton = box.addButton(b.boton);
        // fromUtf8 because "Sí" is stored as UTF-8 in the literal.
        boton->setText(QString::fromUtf8(b.texto));
        creados.append(boton);
    }
    // Bits 8 and 9 give the index of the default button. For example, 0x200 with kSiNoCancelar
    // selects "Cancelar" at index 2. An index past the set, such as 2 with kSiNo, falls back to
    // the first button.
    const int defecto = (estilo & 0x300) >> 8;
    box.setDefaultButton(creados.value(defecto < creados.size() ? defecto : 0));
    // When the set has a "Cancelar", Esc presses it.
    for (qsizetype i = 0; i < botones.size(); ++i)
        if (botones[i].respuesta == kCancelar) box.setEscapeButton(creados[i]);
    // With the lone "Aceptar", Esc presses it as well.
    if (botones.size() == 1) box.setEscapeButton(creados.first());
    box.exec();

    // clickedButton also reports the escape button when Esc closed the box.
    const QAbstractButton* pulsado = box.clickedButton();
    for (qsizetype i = 0; i < botones.size(); ++i)
        if (creados[i] == pulsado) return botones[i].respuesta;
    // Closed without a button: the answer that leaves.
    for (const BotonMensaje& b : botones)
        if (b.respuesta == kCancelar) return kCancelar;
    // Reached only when no button closed the box and the set has no "Cancelar". Then kSiNo answers
    // kNo, abort-retry-ignore answers kAbortar, and any other set answers kAceptar.
    switch (estilo & 0x0F) {
    case kSiNo: return kNo;
    case kAbortarReintentarIgnorar: return kAbortar;
    default: return kAceptar;
    }
}

// Returns nullopt only on cancel or close; accepted empty text comes back as an empty string.
// `enmascarado` hides the typed characters.
std::optional<QString> DialogosQt::Entrada(const QString& texto, const QString& titulo,
                                           const QString& defecto, bool enmascarado) {
    QInputDialog d(Padre());
    d.setInputMode(QInputDialog::TextInput);
    d.setWindowTitle(Titulo(titulo));
    d.setLabelText(texto);
    d.setTextValue(defecto);
    d.setTextEchoMode(enmascarado ? QLineEdit::Password : QLineEdit::Normal);
    d.setOkButtonText(QStringLiteral("Aceptar"));
    d.setCancelButtonText(QStringLiteral("Cancelar"));
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.textValue();
}

std::optional<QString> DialogosQt::ArchivoAbrir(const QString& titulo, const QString& filtro,
                                                const QString& carpeta) {
    QFileDialog d(Padre(), Titulo(titulo), carpeta, FiltroArchivosQt(filtro));
    d.setAcceptMode(QFileDialog::AcceptOpen);
    // Only one existing file may be chosen.
    d.setFileMode(QFileDialog::ExistingFile);
    EtiquetasArchivo(d, QStringLiteral("Abrir"));
    // selectedFiles() is checked for emptiness before first() is taken.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().first();
}

std::optional<QString> DialogosQt::ArchivoGuardar(const QString& titulo, const QString& filtro,
                                                  const QString& nombre) {
    const QString filtroQt = FiltroArchivosQt(filtro);
    QFileDialog d(Padre(), Titulo(titulo), nombre, filtroQt);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    // The suffix is appended when the typed name has none. An empty suffix, from a filter without
    // a plain "*.ext", adds nothing.
    d.setDefaultSuffix(SufijoDe(filtroQt));
    EtiquetasArchivo(d, QStringLiteral("Guardar"));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().first();
}

// On cancellation `r` is returned exactly as constructed. cancelado is cleared, and the fields
// below are filled, only after acceptance.
RespuestaImpresora DialogosQt::Impresora(const QString& titulo, const QPageLayout& pagina) {
    RespuestaImpresora r;
    // The dialog asks the spooler for its printers while it is open.
    const EsperaCupsAcotada espera;
    QPrinter impresora;
    // An invalid layout leaves the printer's default page untouched.
    if (pagina.isValid()) PonerPagina(impresora, pagina);
    QPrintDialog d(&impresora, Padre());
    d.setWindowTitle(titulo.isEmpty() ? QStringLiteral("Imprimir") : titulo);
    d.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // The page-range fields accept pages 1 to 9999.
    d.setMinMax(1, 9999);
    if (PedirImpresion(d) != QDialog::Accepted) return r;
    r.cancelado = false;
    r.pagina = impresora.pageLayout();
    // Printing to a PDF file reports the file. A PDF format with no file name falls back to
    // reporting the printer's name.
    if (impresora.outputFormat() == QPrinter::PdfFormat && !impresora.outputFileName().isEmpty())
        r.archivo = impresora.outputFileName();
    else
        r.impresora = impresora.printerName();
    r.copias = impresora.copyCount();
    // Page bounds are filled only when the user chose a page range; otherwise r keeps its own
    // values.
    if (impresora.printRange() == QPrinter::PageRange) {
        r.paginaDesde = impresora.fromPage();
        r.paginaHasta = impresora.toPage();
    }
    return r;
}

// An invalid `inicial` opens on today's date, taken from the application's clock rather than the
// system's.
std::optional<QDate> DialogosQt::Fecha(const QDate& inicial, const QString& titulo) {
    QDialog d(Padre());
    d.setWindowTitle(titulo.isEmpty() ? QStringLiteral("Fecha") : titulo);
    // The calendar, buttons and layout are owned by `d` and deleted with it, so the selected date
    // is read before the function returns.
    auto* calendario = new QCalendarWidget(&d);
    calendario->setObjectName(QStringLiteral("calendario"));
    calendario->setLocale(QLocale(QLocale::Spanish));
    calendario->setFirstDayOfWeek(Qt::Monday);
    calendario->setGridVisible(true);
    calendario->setSelectedDate(inicial.isValid() ? inicial : ui::app().Ahora().date());
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    auto* capas = new QVBoxLayout(&d);
    capas->addWidget(calendario);
    capas->addWidget(botones);
    QObject::connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // Activating a day, by double-click or Enter, accepts the dialog at once.
    QObject::connect(calendario, &QCalendarWidget::activated, &d, &QDialog::accept);
    // A style sheet's frame around the days (the skins draw one) takes room
    // the calendar does not count for: its last week would be cut.
    d.ensurePolished();
    // ensurePolished() must come first so that the style sheet's frame width is known. The frame
    // is counted twice, for top and bottom. If no table view is found, the height is left as it
    // is.
    if (const auto* dias = calendario->findChild<QTableView*>())
        calendario->setMinimumHeight(calendario->minimumSizeHint().height() + 2 * dias->frameWidth());
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return calendario->selectedDate();
}

// A single "Aceptar" button serves as both default and Esc. A `segundos` of zero or less sets no
// timer. The caller cannot tell a timeout from a click.
void DialogosQt::MensajeTemporizado(const QString& texto, const QString& titulo, int estilo,
                                    int segundos) {
    QMessageBox box(IconoQt(estilo), Titulo(titulo), texto, QMessageBox::NoButton, Padre());
    QPushButton* aceptar = box.addButton(QStringLiteral("&Aceptar"), QMessageBox::AcceptRole);
    box.setDefaultButton(aceptar);
    box.setEscapeButton(aceptar);
    // The box's own loop keeps running; the timer dies with the box.
    if (segundos > 0) app().Programar(segundos * 1000, &box, [&box] { box.done(0); });
    box.exec();
}

}  // namespace ui
