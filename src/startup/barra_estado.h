#pragma once
// Window dressing shared by the forms: the start-up window's status bar with
// its seven keyed panels, and the progress bar drawn on a picture box.
#include <QLabel>
#include <QStatusBar>
#include <QString>
#include <QVariant>

namespace startup {

// A status bar of seven panels, in this order: "VERSION", "SERVER",
// "BASEDEDATOS", "USUARIO", "CAJA", the date (no key; it shows today) and
// "MENSAJE". Widths are set by position, texts by key.
class BarraEstado : public QStatusBar {
    Q_OBJECT
public:
    explicit BarraEstado(QWidget* padre = nullptr);

    static constexpr int kPaneles = 7;
    // By key (without regard to case); null for an unknown key.
    QLabel* Panel(const QString& clave) const;
    // By position, 1 to 7; null outside.
    QLabel* Panel(int posicion) const;
    // Gives the panels their shares of the bar's width (percentages by
    // position); the layout keeps them as the bar is resized. A panel's text
    // never widens it: what does not fit is cut, the tooltip tells it whole.
    void FijarPorcentajes(const QList<int>& porcentajes);

private:
    QLabel* paneles_[kPaneles] = {};
};

// Sets the message panel; on the first call (the "SERVER" panel still empty)
// also the widths, server, user, database, till and version. A till without a
// row in V_TA_Cajas gets one.
void CargarBarraEstado(BarraEstado* barra, const QString& mensaje);

// The panel widths of a bar `ancho` wide: 5, 15, 15, 15, 10, 10 and 30 %.
QList<int> AnchosPaneles(int ancho);
// "V." and the major, minor and revision numbers of a version text
// ("1.00.0070" -> "V.1.0.70").
QString TextoVersion(const QString& version);
// The program's version, as the build sets it ("1.0.0").
QString VersionPrograma();

// The whole percentage shown for a fraction: halves up; 0 shows as 1 and 100
// as 99 unless the extremes are allowed.
int PorcentajeProgreso(float fraccion, bool permitirExtremos);

// Draws the progress of `valor` of `maximo` on the picture box, with the
// centred caption texto + " " + percentage + "%"; `valor` -1 redraws the last
// value given. The filled part inverts the caption where it covers it.
void DibujarProgreso(QLabel* imagen, float valor, float maximo, bool permitirExtremos,
                     const QString& texto);
// DibujarProgreso on the form's "picStatus" with the last value, maximum 100.
// No form: nothing. A form without "picStatus": false, nothing drawn.
bool MostrarProgreso(double valor, const QString& texto, const QVariant& extra = QVariant(),
                     QWidget* formulario = nullptr);
// The last value DibujarProgreso was given (0 before any).
float UltimoValorProgreso();
void ReiniciarProgreso();

}  // namespace startup
