#include "printing/comandera_ticket.h"

#include "platform/kit/cifras_texto.h"
#include "platform/kit/moneda.h"
#include "platform/kit/texto.h"
#include "platform/ui/numero_regional.h"
#include "platform/ui/textos.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace printing {

namespace {

// ESC ! m, CR, ESC a j: print mode and justification, sent as one write.
QByteArray Bloque(char modo, char justificacion) {
    return QByteArray("\x1B\x21", 2) + modo + '\r' + QByteArray("\x1B\x61", 2) + justificacion;
}
constexpr char kNormal = 0x00, kDobleAncho = 0x20;
constexpr char kIzquierda = 0x00, kCentro = 0x01, kDerecha = 0x02;
const QByteArray kCorte("\x1D\x56\x00", 3);

constexpr int kAnchoLineaImporte = 33;
constexpr int kAnchoDescripcion = 27;          // ticket width 34 less 7
constexpr int kPiezasDescripcion = 3;
const QString kSangria = QStringLiteral("      ");
constexpr int kAnchoTotal = 9;
constexpr int kAnchoImporte = 7;

// An amount right-aligned in its width, so that the amounts of a ticket
// stand in one column; one wider than that prints whole rather than losing
// its last digits.
QString AjustarImporte(const QString& importe, int ancho) { return importe.rightJustified(ancho, QLatin1Char(' ')); }

// The first character of a date or time format that is not part of a field.
QChar Separador(const QString& formato, QChar defecto) {
    for (const QChar c : formato)
        if (!c.isLetter()) return c;
    return defecto;
}

class Escritor {
public:
    void Enviar(const QByteArray& bytes) { escrituras_.append(bytes); }
    void Modo(char modo, char justificacion) { Enviar(Bloque(modo, justificacion)); }
    // Whatever a line holds goes out as text, never as a command.
    void Linea(const QString& texto) { Enviar(ui::AWindows1252(TextoImprimible(texto)) + '\n'); }
    void Vacias(int cantidad) {
        for (int i = 0; i < cantidad; ++i) Enviar(QByteArray(1, '\n'));
    }
    QList<QByteArray> Escrituras() const { return escrituras_; }

private:
    QList<QByteArray> escrituras_;
};

// a - b as the difference of the two decimal values read: to the decimals
// they have between them, without the binary fraction's remainder (3,1 less
// 3,095 is 0,005).
double Diferencia(double a, double b) {
    const auto decimales = [](double v) { return kit::CifrasDeDoble(v).fraccion.size(); };
    const qsizetype n = std::max(decimales(a), decimales(b));
    if (n > 15) return a - b;
    const double escala = std::pow(10.0, double(n));
    return std::round((a - b) * escala) / escala;
}

// The quantity this ticket prints for an item, or nothing when it skips it.
std::optional<double> CantidadImpresa(const TicketComandera& t, const ItemComandera& item) {
    double cantidad = item.cantidad;
    if (t.cocina) {
        cantidad = Diferencia(item.cantidad, item.cantidadPreparada);
        if (cantidad == 0 || !item.talle.contains(QLatin1Char('C'), Qt::CaseInsensitive)) return std::nullopt;
    }
    if (t.barra) {
        cantidad = Diferencia(item.cantidad, item.cantidadAFacturar);
        if (cantidad == 0 || !item.talle.contains(QLatin1Char('B'), Qt::CaseInsensitive)) return std::nullopt;
    }
    return cantidad;
}

// The value's shortest decimal form rounded once to two decimals, a half away
// from zero, as C writes it ("-0.00" left to the regional layout to drop).
QString CifrasDosDecimales(double valor) {
    if (!std::isfinite(valor)) throw kit::Desbordamiento();
    const kit::CifrasTexto leidas = kit::CifrasDeDoble(valor);
    const QString fraccion = leidas.fraccion + QStringLiteral("000");
    QString cifras = leidas.entero + fraccion.left(2);
    if (fraccion[2] >= QLatin1Char('5')) {
        qsizetype i = cifras.size() - 1;
        for (; i >= 0 && cifras[i] == QLatin1Char('9'); --i) cifras[i] = QLatin1Char('0');
        if (i < 0) cifras.prepend(QLatin1Char('1'));
        else cifras[i] = QChar(cifras[i].unicode() + 1);
    }
    return (leidas.negativo ? QStringLiteral("-") : QString()) + cifras.chopped(2) + QLatin1Char('.') +
           cifras.right(2);
}

void Items(const TicketComandera& t, Escritor& e) {
    const bool aparte = InterruptorActivo(t.comandera.PrecioEnLineaAparte);
    const bool completo = !t.cocina && !t.barra;
    for (const ItemComandera& item : t.items) {
        const std::optional<double> cantidad = CantidadImpresa(t, item);
        if (!cantidad) continue;
        if (aparte) e.Modo(kNormal, kIzquierda);
        if (completo) {
            const double importe = ImporteLinea(item.importe, *cantidad);
            const QString precio = QLatin1Char('[') + FormatoCantidad(*cantidad) + QStringLiteral(" X $ ") +
                                   FormatoImporte(item.importe) + QLatin1Char(']');
            if (aparte) {
                e.Linea(precio);
                e.Linea(LineaConImporte(item.descripcion, importe, kAnchoLineaImporte));
            } else {
                e.Linea(LineaConImporte(precio + QLatin1Char(' ') + item.descripcion, importe, kAnchoLineaImporte));
            }
            continue;
        }
        e.Linea(FormatoCantidad(*cantidad) + QStringLiteral("  ") + item.descripcion.left(kAnchoDescripcion));
        for (int pieza = 1; pieza < kPiezasDescripcion; ++pieza) {
            if (item.descripcion.size() <= pieza * kAnchoDescripcion) break;
            e.Linea(kSangria + item.descripcion.mid(pieza * kAnchoDescripcion, kAnchoDescripcion));
        }
    }
}

// The ticket with its stored texts as they print, before anything is cut,
// fitted or trimmed: a control character at an end trims away like a blank,
// and a description is cut where its printed characters are.
TicketComandera Imprimible(const TicketComandera& ticket) {
    TicketComandera t = ticket;
    for (QString* texto : {&t.tc, &t.idComprobante, &t.encabezado1, &t.encabezado2, &t.nombre})
        *texto = TextoImprimible(*texto);
    t.mesa = TextoImprimible(t.mesa).trimmed();
    t.mozo = TextoImprimible(t.mozo).trimmed();
    for (ItemComandera& item : t.items) item.descripcion = TextoImprimible(item.descripcion);
    return t;
}

}  // namespace

QString TextoImprimible(QStringView texto) {
    const QString compuesto = texto.toString().normalized(QString::NormalizationForm_C);
    QString limpio;
    limpio.reserve(compuesto.size());
    for (qsizetype i = 0; i < compuesto.size(); ++i) {
        char32_t u = compuesto[i].unicode();
        qsizetype largo = 1;
        if (compuesto[i].isHighSurrogate() && i + 1 < compuesto.size() && compuesto[i + 1].isLowSurrogate()) {
            u = QChar::surrogateToUcs4(compuesto[i], compuesto[i + 1]);
            largo = 2;
        }
        switch (QChar::category(u)) {
        case QChar::Other_Control:          // C0, DEL, C1
        case QChar::Other_Format:           // bidi marks and isolates, joiners, soft hyphen
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph: limpio += QLatin1Char(' '); break;
        default: limpio += QStringView(compuesto).mid(i, largo); break;
        }
        i += largo - 1;
    }
    return ui::DesdeWindows1252(ui::AWindows1252(limpio));
}

QString FormatoCantidad(double valor) { return ui::NumeroRegional(CifrasDosDecimales(valor)); }

QString FormatoImporte(double valor) {
    kit::Moneda::De(valor);   // beyond the currency's range: its overflow
    return FormatoCantidad(valor);
}

double ImporteLinea(double precio, double cantidad) {
    // Both steps round a half to the even neighbour (the default rounding
    // mode); the amount is a currency value.
    const double diezmilesimos = std::nearbyint(precio * cantidad * 10000.0);
    kit::Moneda::De(diezmilesimos / 10000.0);
    return std::nearbyint(diezmilesimos / 100.0) / 100.0;
}

QString LineaConImporte(const QString& Leyenda, double Importe, double Ancho) {
    const kit::Texto texto;
    const int largo = static_cast<int>(Ancho - 9);
    // The legend fills its places, so that "$" and the amount keep their column.
    return texto.AjustarAncho(Leyenda, largo) + QStringLiteral("$ ") + AjustarImporte(FormatoImporte(Importe), kAnchoImporte);
}

QList<QByteArray> EscriturasTicket(const TicketComandera& ticket) {
    const TicketComandera t = Imprimible(ticket);
    const RegistroComandera& c = t.comandera;
    const bool completo = !t.cocina && !t.barra;
    const ui::Regional& r = ui::regional();
    const QChar fecha = Separador(r.fechaCorta, QLatin1Char('/'));
    const QChar hora = Separador(r.hora, QLatin1Char(':'));
    Escritor e;

    if (InterruptorActivo(c.ImprimeEncabezado1)) {
        e.Modo(kDobleAncho, kCentro);
        e.Linea(t.encabezado1);
    }
    if (InterruptorActivo(c.ImprimeEncabezado2)) {
        e.Modo(kNormal, kCentro);
        e.Linea(t.encabezado2);
    }
    e.Modo(kNormal, kDerecha);
    e.Vacias(1);
    e.Linea(t.momento.toString(QStringLiteral("dd%1MM%1yy").arg(fecha)) + QLatin1Char(' ') +
            t.momento.toString(QStringLiteral("HH%1mm").arg(hora)));
    e.Linea(QStringLiteral("MESA:") + t.mesa + QStringLiteral("  Mozo:") + t.mozo);
    if (InterruptorActivo(c.ImprimeComprobante)) {
        e.Modo(kNormal, kDerecha);
        e.Linea(t.tc + QLatin1Char(' ') + t.idComprobante);
    }
    if (InterruptorActivo(c.ImprimeNombre)) {
        e.Modo(kNormal, kIzquierda);
        e.Linea(t.nombre.trimmed());
        e.Vacias(2);
    }
    Items(t, e);
    e.Vacias(2);
    e.Modo(kDobleAncho, kDerecha);
    e.Linea(completo ? QStringLiteral("TOTAL $") + AjustarImporte(FormatoImporte(t.total), kAnchoTotal) : QString());
    e.Vacias(1);
    if (t.cocina) e.Linea(QStringLiteral("** COCINA **"));
    if (t.barra) e.Linea(QStringLiteral("** BARRA **"));
    e.Vacias(2);
    if (InterruptorActivo(c.ImprimePie) && completo) {
        e.Modo(kNormal, kCentro);
        e.Linea(TextoImprimible(kit::Texto().QuitarRelleno(c.Pie)).trimmed());
    }
    e.Vacias(3);
    e.Enviar(kCorte);
    return e.Escrituras();
}

QByteArray BytesTicket(const TicketComandera& ticket) {
    QByteArray todo;
    for (const QByteArray& b : EscriturasTicket(ticket)) todo.append(b);
    return todo;
}

}  // namespace printing
