#pragma once
// Formatting and small services shared by every subsystem.
#include <QDateTime>
#include <QString>
#include <memory>

namespace startup {

// Decimals codes of FmtMoneda.
constexpr int kDecimalesSinFormato = -3;
constexpr int kDecimalesConfigurados = -1;
constexpr int kDecimalesRegionales = 0;
constexpr int kDecimalesNinguno = -2;

// An amount text as display text. `ancho` above 25 becomes 25, also in the
// caller's variable; 0 or less means no width. An amount beyond the
// currency's range throws kit::Desbordamiento to the caller's handler.
QString FmtMoneda(const QString& valor, int decimales, bool separadorMiles, int& ancho);
QString FmtMoneda(const QString& valor, int decimales, bool separadorMiles, int&& ancho);
QString FmtMoneda(const QString& valor, int decimales = kDecimalesConfigurados,
                  bool separadorMiles = false);

// Whether the file opens for reading (double quotes removed first).
bool ExisteArchivo(const QString& ruta);

// The server's date and time; without a row from the server, the configured
// operating date (when the installation works with one) or the workstation's
// clock; never the zero date.
QDateTime FechaServidor();

// The designer's status hook: nothing is shown.
int MensajeEstado(const QString& texto, bool mostrar);

// <TEMP|TMP|program folder>/<8 digits>.tmp; the file is not created.
QString NombreArchivoTemporal();

// A temporary file under the same pattern, created exclusively (mode 0600),
// retried under another number on a clash, removed when the object goes.
class ArchivoTemporal {
public:
    ArchivoTemporal() = default;
    ~ArchivoTemporal();
    ArchivoTemporal(const ArchivoTemporal&) = delete;
    ArchivoTemporal& operator=(const ArchivoTemporal&) = delete;
    // False when no file could be created.
    bool Crear();
    const QString& Ruta() const { return ruta_; }
    int Descriptor() const { return fd_; }
    // Writes the whole text (UTF-8) and closes the descriptor.
    bool EscribirYCerrar(const QByteArray& contenido);
private:
    QString ruta_;
    int fd_ = -1;
};

// Patterns of the log writers (platform date formats: "mm" after "hh" is the
// minutes).
QString FormatoFechaHora();   // "dd/mm/yy hh:mm"
QString FormatoFecha();       // "dd/mm/yy"
QString FormatoHora();        // "hh:mm"
// A date and time in one of those patterns.
QString FormatearFecha(const QDateTime& fecha, const QString& patron);

// A date typed or stored as text, read as the workstation reads dates:
// day first, "/" "-" or "." between the parts, an optional time; ISO too.
QDateTime LeerFecha(const QString& texto);
// The date and time in the workstation's short date and time formats.
QString TextoFechaRegional(const QDateTime& fecha);

}  // namespace startup
