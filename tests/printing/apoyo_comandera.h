#pragma once
// Support of the ticket printer's tests: records of the kitchen-printer
// table written byte for byte, the ESC/POS commands a ticket is made of, and a
// demo folder whose tickets are captured instead of reaching a port.
#include "audit/apoyo_demo.h"
#include "platform/kit/sistema.h"
#include "platform/ui/regional.h"
#include "printing/comanderas.h"
#include "printing/puerto_serie.h"
#include "support/dialogos_guionados.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace prueba {

inline QString EstacionActual() {
    const kit::Sistema s;
    return s.NombreEquipo() + QLatin1Char('|') + s.UsuarioEquipo();
}

// A record with every switch off unless given.
inline printing::RegistroComandera Comandera(const QString& clave, const QString& nombre,
                                             const QString& puerto = QStringLiteral("COM1")) {
    printing::RegistroComandera r;
    r.Clave = clave;
    r.Nombre = nombre;
    r.Puerto = puerto;
    r.FinLinea = QStringLiteral("\r\n");
    return r;
}

inline QByteArray Bytes(const QList<printing::RegistroComandera>& registros) {
    QByteArray b;
    for (const printing::RegistroComandera& r : registros) b += r.Bytes();
    return b;
}

inline void EscribirArchivo(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(ruta);
    ASSERT_EQ(f.write(contenido), contenido.size());
}

// Mode blocks (ESC ! m, CR, ESC a j), the cut, and a line.
inline const QByteArray kDobleCentro("\x1B\x21\x20\x0D\x1B\x61\x01", 7);
inline const QByteArray kNormalCentro("\x1B\x21\x00\x0D\x1B\x61\x01", 7);
inline const QByteArray kNormalDerecha("\x1B\x21\x00\x0D\x1B\x61\x02", 7);
inline const QByteArray kNormalIzquierda("\x1B\x21\x00\x0D\x1B\x61\x00", 7);
inline const QByteArray kDobleDerecha("\x1B\x21\x20\x0D\x1B\x61\x02", 7);
inline const QByteArray kCorte("\x1D\x56\x00", 3);
inline QByteArray L(const QByteArray& texto = QByteArray()) { return texto + '\n'; }
// A full ticket's amount line: the legend in its 24 places, "$ ", the amount
// right-aligned in its 7 (whole when wider).
inline QByteArray ConImporte(const QByteArray& leyenda, const QByteArray& importe) {
    return L(leyenda.leftJustified(24, ' ') + "$ " + importe.rightJustified(7, ' '));
}
// The total of a full ticket, right-aligned in its 9 places.
inline QByteArray Total(const QByteArray& importe) { return L("TOTAL $" + importe.rightJustified(9, ' ')); }
// What follows the items of a kitchen or bar ticket: two empty lines, the
// empty double-width total line, an empty line, the mark ("** COCINA **"),
// two empty lines, no footer, three empty lines and the cut.
inline QByteArray ColaComanda(const QByteArray& marca) {
    return L() + L() + kDobleDerecha + L() + L() + L(marca) + L() + L() + L() + L() + L() + kCorte;
}

// What reached the port; the write attempts numbered in `fallas` (from 0)
// fail once each.
struct RegistroSalida {
    QString dispositivo;
    bool abierta = false;
    bool abrir = true;
    int cierres = 0;
    QList<QByteArray> escrituras;
    QList<int> fallas;
    int intentos = 0;
    QByteArray Todo() const {
        QByteArray b;
        for (const QByteArray& e : escrituras) b += e;
        return b;
    }
};

class SalidaRegistrada : public printing::SalidaComandera {
public:
    explicit SalidaRegistrada(RegistroSalida& r) : r_(r) {}
    bool Abrir() override { return r_.abierta = r_.abrir; }
    bool Escribir(const QByteArray& bytes) override {
        if (!r_.abierta) return false;
        if (r_.fallas.contains(r_.intentos++)) return false;
        r_.escrituras.append(bytes);
        return true;
    }
    void Cerrar() override {
        if (r_.abierta) ++r_.cierres;
        r_.abierta = false;
    }
    QString Error() const override { return QStringLiteral("sin respuesta del dispositivo"); }

private:
    RegistroSalida& r_;
};

// The demo database open, Spanish regional settings, and every ticket
// captured in `registro` (a test may put the real port back).
class ComanderaConDemo : public AuditConDemo {
protected:
    void SetUp() override {
        AuditConDemo::SetUp();
        regional_ = ui::regional();
        ui::EstablecerRegional(ui::Regional{});
        anterior_ = printing::InstalarFabricaSalida([this](const QString& d) {
            registro.dispositivo = d;
            return std::make_unique<SalidaRegistrada>(registro);
        });
    }
    void TearDown() override {
        printing::InstalarFabricaSalida(anterior_);
        ui::EstablecerRegional(regional_);
        AuditConDemo::TearDown();
    }
    void UsarPuertoReal() { printing::InstalarFabricaSalida({}); }
    void Ejecutar(std::initializer_list<const char*> sentencias) {
        for (const char* s : sentencias)
            ASSERT_TRUE(db::gDB().gCnn->Execute(QString::fromUtf8(s))) << s;
    }
    const ui::Pregunta& Pregunta(int i) { return entorno().Dialogos().preguntas.at(i); }

    RegistroSalida registro;

private:
    printing::FabricaSalida anterior_;
    ui::Regional regional_;
};

}  // namespace prueba
