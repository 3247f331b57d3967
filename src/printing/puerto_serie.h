#pragma once
// The serial port of the ticket printer: the number stored in the kitchen-
// printer table, the device the installation file maps it to, and the port
// itself (9600 baud, 8 data bits, no parity, one stop bit, no handshaking).
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace printing {

// Highest port number a workstation can name.
constexpr int kPuertoMaximo = 255;

// The number that remains of a stored port ("COM3 ", "com10") once every
// "COM" is removed, blanks around it allowed; nothing when that is not a
// whole number.
std::optional<qint64> NumeroPuerto(const QString& puerto);

// The device of port `numero`: "COMn" of the installation file's [Puertos],
// else /dev/ttyS(n-1). A relative device lies in the program folder. Nothing
// for a number outside 1..kPuertoMaximo or a relative device that leaves
// the folder.
std::optional<QString> DispositivoPuerto(qint64 numero);

// Where a ticket's bytes go.
class SalidaComandera {
public:
    virtual ~SalidaComandera() = default;
    virtual bool Abrir() = 0;
    // All the bytes reached the device.
    virtual bool Escribir(const QByteArray& bytes) = 0;
    virtual void Cerrar() = 0;
    // What the system said about the last failure.
    virtual QString Error() const = 0;
};

// The serial port on a device.
std::unique_ptr<SalidaComandera> PuertoSerie(const QString& dispositivo);

// Tests replace how a device becomes an output; an empty function puts the
// serial port back. Returns the previous one.
using FabricaSalida = std::function<std::unique_ptr<SalidaComandera>(const QString& dispositivo)>;
FabricaSalida InstalarFabricaSalida(FabricaSalida fabrica);
std::unique_ptr<SalidaComandera> CrearSalida(const QString& dispositivo);

}  // namespace printing
