/*
 * Turns the port text stored for a ticket printer into a port number, the number into a device
 * path, and the path into an output that ticket bytes are written to. Puerto drives a QSerialPort,
 * and CrearSalida uses it unless a factory has been installed in the shared static slot.
 */
#include "printing/puerto_serie.h"

#include "platform/ui/aplicacion.h"
#include "platform/ui/instalacion.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPort>

namespace printing {

namespace {

// A write that has not reached the device by then has failed.
constexpr int kEsperaEscrituraMs = 10000;

class Puerto : public SalidaComandera {
public:
    explicit Puerto(const QString& dispositivo) { puerto_.setPortName(dispositivo); }
    ~Puerto() override { Cerrar(); }

    // Each setting is tried only while the ones before it worked. A port that opens but rejects a
    // setting is closed again, so it is never left open with the wrong configuration.
    bool Abrir() override {
        if (!puerto_.open(QIODevice::ReadWrite)) return false;
        const bool ok = puerto_.setBaudRate(QSerialPort::Baud9600) && puerto_.setDataBits(QSerialPort::Data8) &&
                        puerto_.setParity(QSerialPort::NoParity) && puerto_.setStopBits(QSerialPort::OneStop) &&
                        puerto_.setFlowControl(QSerialPort::NoFlowControl);
        if (!ok) puerto_.close();
        return ok;
    }

    // The old error is cleared so that only this write is judged. The loop waits until the output
    // buffer is empty, allowing up to ten seconds for each wait.
    bool Escribir(const QByteArray& bytes) override {
        if (!puerto_.isOpen()) return false;
        if (bytes.isEmpty()) return true;
        puerto_.clearError();
        bool ok = puerto_.write(bytes) == bytes.size();
        while (ok && puerto_.bytesToWrite() > 0) ok = puerto_.waitForBytesWritten(kEsperaEscrituraMs);
        ok = ok && puerto_.error() == QSerialPort::NoError;
        // What did not go out is dropped, so a retry sends it once.
        if (!ok) puerto_.clear(QSerialPort::Output);
        return ok;
    }

    void Cerrar() override {
        if (puerto_.isOpen()) puerto_.close();
    }

    QString Error() const override { return puerto_.errorString(); }

private:
    QSerialPort puerto_;
};

// The slot is created on first use and shared by every call.
FabricaSalida& fabrica() {
    static FabricaSalida f;
    return f;
}

}  // namespace

// For example, "COM3 " becomes "3" and gives 3. A plain "COM" leaves nothing. The nine-digit limit
// keeps toLongLong within range.
std::optional<qint64> NumeroPuerto(const QString& puerto) {
    QString resto = puerto;
    resto.remove(QStringLiteral("COM"), Qt::CaseInsensitive);
    resto = resto.trimmed();
    if (resto.isEmpty() || resto.size() > 9) return std::nullopt;
    for (const QChar c : resto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return resto.toLongLong();
}

// For example, 3 reads key "COM3" with default "/dev/ttyS2". A blank value falls back to the
// default. "../x" is refused once cleanPath has collapsed it.
std::optional<QString> DispositivoPuerto(qint64 numero) {
    if (numero < 1 || numero > kPuertoMaximo) return std::nullopt;
    const QString defecto = QStringLiteral("/dev/ttyS%1").arg(numero - 1);
    QString dispositivo =
        ui::Instalacion().Valor(QStringLiteral("Puertos"), QStringLiteral("COM%1").arg(numero), defecto).trimmed();
    if (dispositivo.isEmpty()) dispositivo = defecto;
    if (QFileInfo(dispositivo).isAbsolute()) return dispositivo;
    const QString limpia = QDir::cleanPath(dispositivo);
    if (limpia == QLatin1String("..") || limpia.startsWith(QLatin1String("../"))) return std::nullopt;
    return QDir(ui::app().CarpetaPrograma()).filePath(limpia);
}

std::unique_ptr<SalidaComandera> PuertoSerie(const QString& dispositivo) {
    return std::make_unique<Puerto>(dispositivo);
}

FabricaSalida InstalarFabricaSalida(FabricaSalida nueva) {
    FabricaSalida anterior = std::move(fabrica());
    fabrica() = std::move(nueva);
    return anterior;
}

// An empty function tests false here, so the serial port is used.
std::unique_ptr<SalidaComandera> CrearSalida(const QString& dispositivo) {
    if (fabrica()) return fabrica()(dispositivo);
    return PuertoSerie(dispositivo);
}

}  // namespace printing
