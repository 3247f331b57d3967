#include "platform/report/dibujo_reporte.h"

#include "platform/ado/connection.h"
#include "platform/ado/cursor.h"
#include "platform/kit/archivo_regular.h"
#include "platform/kit/ruta.h"
#include "platform/kit/texto.h"
#include "platform/report/pagina_dispositivo.h"
#include "platform/report/texto_rtf.h"
#include "platform/report/unidades_impresion.h"
#include "platform/ui/numero_regional.h"
#include "platform/ui/pagina_impresora.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace report {

namespace {

constexpr double kMargenMm = 10;
// Room on each side of a cell, so a right-aligned number never touches the
// text of the next column.
constexpr double kRellenoMm = 1;
constexpr double kLineaMm = 0.1;
// The body's size, and the least a fixed field's text shrinks to.
constexpr int kPuntosCuerpo = 8;
constexpr int kPuntosMinimos = 5;

// A text that a comparison of the database's collation takes as equal
// (letter case and trailing blanks aside) gives the same key.
QString ClaveGrupo(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QStringLiteral("\x01null");
    QString t = v.toString();
    while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
    return t.toCaseFolded();
}

// A font with its metrics in layout units, made once per print. Whether a
// text fits its cell is first told from the sum of its characters' advances
// (kept per character), so most cells are shaped once, when drawn; only a
// text that may not fit is measured whole and elided.
class Fuente {
public:
    explicit Fuente(const QFont& f) : font(f), metricas(f) {}
    const QFont font;
    const QFontMetricsF metricas;

    QString Ajustado(const QString& t, double ancho) const {
        if (CabeSeguro(t, ancho)) return t;
        return metricas.elidedText(t, Qt::ElideRight, ancho);
    }
    bool Cabe(const QString& t, double ancho) const {
        return CabeSeguro(t, ancho) || metricas.horizontalAdvance(t) <= ancho;
    }

private:
    // Kerning and ligatures move a text's width by far less than the 3% kept
    // here; a text outside Latin-1 is always measured whole.
    bool CabeSeguro(const QString& t, double ancho) const {
        double suma = 0;
        const double limite = ancho * 0.97;
        for (const QChar c : t) {
            const char16_t u = c.unicode();
            if (u >= 256) return false;
            double& a = avances_[u];
            if (a < 0) a = metricas.horizontalAdvance(c);
            suma += a;
            if (suma > limite) return false;
        }
        return true;
    }
    mutable std::array<double, 256> avances_ = Sin();
    static std::array<double, 256> Sin() {
        std::array<double, 256> a;
        a.fill(-1);
        return a;
    }
};

// `t` broken at its blanks (and its line ends) into lines no wider than
// `ancho`; a word wider than a line is broken where the line ends.
QStringList Renglones(const QString& t, const Fuente& f, double ancho) {
    QStringList lineas;
    for (const QString& parrafo : t.split(QLatin1Char('\n'))) {
        QString linea;
        for (const QString& palabra : parrafo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString junto = linea.isEmpty() ? palabra : linea + QLatin1Char(' ') + palabra;
            if (f.Cabe(junto, ancho)) {
                linea = junto;
                continue;
            }
            if (!linea.isEmpty()) lineas << linea;
            linea = palabra;
            while (linea.size() > 1 && !f.Cabe(linea, ancho)) {
                qsizetype cabe = 1, sobra = linea.size();
                while (sobra - cabe > 1) {
                    const qsizetype medio = (cabe + sobra) / 2;
                    (f.Cabe(linea.left(medio), ancho) ? cabe : sobra) = medio;
                }
                lineas << linea.left(cabe);
                linea = linea.mid(cabe);
            }
        }
        lineas << linea;
    }
    return lineas;
}

// Measures in layout units (unidades_impresion.h), the same on every device.
struct Medidas {
    double ancho = 0, alto = 0;   // the printable area
    Fuente titulo, subtitulo, encabezado, cuerpo, pie;
    double hTitulo = 0, hSubtitulo = 0, hEncabezado = 0, hFila = 0, hPie = 0, hLinea = 0;

    explicit Medidas(const QPageLayout& pagina)
        : titulo(FuenteImpresa(QFont(Familia(), -1, QFont::Bold), 14)),
          subtitulo(FuenteImpresa(QFont(Familia(), -1, QFont::Bold), 11)),
          encabezado(FuenteImpresa(QFont(Familia(), -1, QFont::Bold), 8)),
          cuerpo(FuenteImpresa(QFont(Familia()), kPuntosCuerpo)),
          pie(FuenteImpresa(QFont(Familia()), 7)) {
        const QRectF area = AreaImpresa(pagina);
        ancho = area.width();
        alto = area.height();
        hTitulo = titulo.metricas.height() * 1.3;
        hSubtitulo = subtitulo.metricas.height() * 1.6;
        hEncabezado = encabezado.metricas.height() * 1.5;
        hFila = cuerpo.metricas.height() * 1.3;
        hPie = pie.metricas.height() * 1.6;
        hLinea = cuerpo.metricas.height() * 1.4;
    }
    static QString Familia() { return QStringLiteral("DejaVu Sans"); }
    double Mm(double mm) const { return mm * kUnidadesPorMm; }
    // The room a cell's text takes: the cell less its padding on each side.
    QRectF Celda(double x, double y, double ancho, double alto) const {
        return QRectF(x + Mm(kRellenoMm), y, ancho - Mm(2 * kRellenoMm), alto);
    }
};

struct Columna {
    double x = 0, ancho = 0;
    Qt::Alignment alineacion = Qt::AlignLeft;
};

// A row of a table as it prints: each cell's text broken into the lines of its
// width; the row is as tall as its tallest cell.
struct FilaTabla {
    QVector<QString> valores;
    QVector<QStringList> lineas;
    QVector<double> anchos;   // each cell's width, with the empty cells it runs on over
    int renglones = 1;
};

class Dibujo {
public:
    Dibujo(const DisenoReporte& d, const QVector<SeccionPreparada>& secciones, ado::Connection& cnn,
           const OpcionesDibujo& o, const QPageLayout& pagina)
        : d_(d), secciones_(secciones), cnn_(cnn), o_(o), hoja_(pagina), m_(pagina) {}

    // Lays the report out; on `dispositivo` it also draws the pages in range.
    bool Recorrer(QPagedPaintDevice* dispositivo, int totalPaginas, QString& error);
    int Paginas() const { return pagina_; }

private:
    bool EnRango(int pagina) const { return o_.paginas.Contiene(pagina); }
    QPainter* Pintor() { return dibujar_ && pintor_ && EnRango(pagina_) ? pintor_.get() : nullptr; }
    void DisponerColumnas(const SeccionDatos& s);
    bool LeerPrimeraFila(QString& error);
    void NuevaPagina();
    void DibujarCabecera();
    void DibujarEncabezados();
    // Room for `alto` (plus `reserva` that must follow on the same page);
    // starts a new page when it does not fit. Returns the band's top.
    double Reservar(double alto, double reserva = 0);
    // Where the bands of a page end, and whether the page holds none yet.
    double Limite() const { return m_.alto - m_.hPie - m_.Mm(d_.pieMm); }
    double InicioFilas() const { return inicioCuerpo_ + m_.hEncabezado + m_.Mm(0.5); }
    bool PaginaVacia() const { return y_ <= InicioFilas() + 0.01; }
    // The height of a table row of `renglones` lines.
    double AltoFila(int renglones) const { return m_.hFila + double(renglones - 1) * m_.cuerpo.metricas.height(); }
    // The cells of a row and their lines, the same when counting and drawing.
    void ArmarFila(const SeccionDatos& s, const QVector<int>& indiceColumna, const QVector<QVariant>& fila,
                   FilaTabla& f) const;
    // A row whole on one page (a new one when it does not fit on this one);
    // only a row taller than a page goes on over the next ones.
    void DibujarFila(const FilaTabla& f);
    void DibujarRenglones(const FilaTabla& f, int desde, int hasta, double y);
    // `t` on one line, cut short with "…" when it does not fit.
    void Texto(const QRectF& r, const QString& t, const Fuente& f, Qt::Alignment a);
    // `t` as it is.
    void Escribir(const QRectF& r, const QString& t, const Fuente& f, Qt::Alignment a);
    // A fixed field's text, whole: on one line when it fits, else on the lines
    // its box holds, in a smaller font when even those are too few.
    void TextoEnCaja(const QRectF& r, const QString& t, Qt::Alignment a);
    const Fuente& CuerpoDe(int decimasDePunto);
    void Linea(double y);
    // `indice`: the field's column in `fila` (ConsultaReporte::Indice).
    QString Valor(const Contenido& c, int indice, const QVector<QVariant>& fila, Formato formato,
                  int decimales) const;
    bool Seccion(const SeccionPreparada& sp, bool principal, QString& error);
    void PieGrupo(int nivel, const QString& etiqueta, qint64 cantidad, const QVector<double>& sumas, const Totales& t,
                  const ConsultaReporte& q);

    const DisenoReporte& d_;
    const QVector<SeccionPreparada>& secciones_;
    ado::Connection& cnn_;
    const OpcionesDibujo& o_;
    QPagedPaintDevice* dispositivo_ = nullptr;
    QPageLayout hoja_;   // the page laid out, whatever page the device has
    Medidas m_;
    std::unique_ptr<QPainter> pintor_;
    bool dibujar_ = false;
    int totalPaginas_ = 0;
    int pagina_ = 0;
    int emitidas_ = 0;
    double y_ = 0;
    double inicioCuerpo_ = 0;
    const SeccionDatos* actual_ = nullptr;   // whose column headers each page repeats
    QVector<Columna> columnas_;
    QVector<QVariant> primeraFila_;          // for fixed fields that show a field
    QVector<QVariant> ultimaFila_;
    const ConsultaReporte* consultaPrincipal_ = nullptr;
    const Fuente* fuenteActual_ = nullptr;   // the painter's font
    std::map<int, std::unique_ptr<Fuente>> cuerpos_;   // the body font shrunk, by tenths of a point
};

void Dibujo::DisponerColumnas(const SeccionDatos& s) {
    double total = 0;
    for (const ColumnaDiseno& c : s.columnas) total += m_.Mm(c.anchoMm);
    const double escala = total > m_.ancho && total > 0 ? m_.ancho / total : 1;
    columnas_.clear();
    double x = 0;
    for (const ColumnaDiseno& c : s.columnas) {
        Columna col;
        col.x = x;
        col.ancho = m_.Mm(c.anchoMm) * escala;
        col.alineacion = c.alineacion == Alineacion::Derecha ? Qt::AlignRight
                         : c.alineacion == Alineacion::Centro ? Qt::AlignHCenter
                                                              : Qt::AlignLeft;
        x += col.ancho;
        columnas_.append(col);
    }
}

void Dibujo::Texto(const QRectF& r, const QString& t, const Fuente& f, Qt::Alignment a) {
    if (Pintor() && r.width() > 0) Escribir(r, f.Ajustado(t, r.width()), f, a);
}

void Dibujo::Escribir(const QRectF& r, const QString& t, const Fuente& f, Qt::Alignment a) {
    QPainter* p = Pintor();
    if (!p || t.isEmpty()) return;
    if (fuenteActual_ != &f) {
        p->setFont(f.font);
        fuenteActual_ = &f;
    }
    p->drawText(r, int(a | Qt::AlignVCenter), t);
}

const Fuente& Dibujo::CuerpoDe(int decimas) {
    std::unique_ptr<Fuente>& f = cuerpos_[decimas];
    if (!f) f = std::make_unique<Fuente>(FuenteImpresa(QFont(Medidas::Familia()), decimas / 10.0));
    return *f;
}

void Dibujo::TextoEnCaja(const QRectF& r, const QString& t, Qt::Alignment a) {
    QPainter* p = Pintor();
    if (!p || t.isEmpty() || r.width() <= 0) return;
    if (!t.contains(QLatin1Char('\n')) && m_.cuerpo.Cabe(t, r.width())) {
        Escribir(r, t, m_.cuerpo, a);
        return;
    }
    // Down to a size still read with ease; below it the text runs on past
    // its box rather than lose its end.
    const Fuente* f = &m_.cuerpo;
    QStringList lineas = Renglones(t, *f, r.width());
    for (int decimas = kPuntosCuerpo * 10 - 5;
         decimas >= kPuntosMinimos * 10 && double(lineas.size()) * f->metricas.height() > r.height(); decimas -= 5) {
        f = &CuerpoDe(decimas);
        lineas = Renglones(t, *f, r.width());
    }
    // The first line stands where a single one would, in the middle of the
    // box; the lines run down from it, and up from the box's foot when they
    // would pass it.
    const double alto = f->metricas.height();
    const double y =
        std::max(r.top(), std::min(r.top() + (r.height() - alto) / 2, r.bottom() - double(lineas.size()) * alto));
    for (qsizetype i = 0; i < lineas.size(); ++i)
        Escribir(QRectF(r.left(), y + double(i) * alto, r.width(), alto), lineas.at(i), *f, a);
}

void Dibujo::Linea(double y) {
    if (QPainter* p = Pintor()) p->drawLine(QPointF(0, y), QPointF(m_.ancho, y));
}

QString Dibujo::Valor(const Contenido& c, int i, const QVector<QVariant>& fila, Formato formato, int decimales) const {
    // A formula shown as a number is printed as the layout's numbers are.
    if (!c.formula.isEmpty())
        return formato == Formato::Numero ? TextoCelda(d_.Formula(c.formula), formato, decimales) : d_.Formula(c.formula);
    if (!c.literal.isEmpty()) return c.literal;
    if (c.numeroPagina) return QString::number(pagina_);
    return i >= 0 && i < fila.size() ? TextoCelda(fila.at(i), formato, decimales) : QString();
}

void Dibujo::DibujarCabecera() {
    const QString fecha = QStringLiteral("Fecha: ") + o_.impresion.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    const double anchoFecha = m_.cuerpo.metricas.horizontalAdvance(fecha) + m_.Mm(2);
    double y = 0;
    Texto(QRectF(0, y, m_.ancho - anchoFecha, m_.hTitulo), d_.principal.titulo, m_.titulo, Qt::AlignLeft);
    Texto(QRectF(m_.ancho - anchoFecha, y, anchoFecha, m_.hTitulo), fecha, m_.cuerpo, Qt::AlignRight);
    y += m_.hTitulo;
    if (!d_.formulaEmpresa.isEmpty()) {
        Texto(QRectF(0, y, m_.ancho, m_.hLinea), d_.Formula(d_.formulaEmpresa), m_.subtitulo, Qt::AlignLeft);
        y += m_.hLinea;
    }
    y = std::max(y, m_.Mm(d_.cuerpoMm));
    for (const ImagenDiseno& im : d_.imagenes) {
        y = std::max(y, m_.Mm(im.y + im.alto));
        QPainter* p = Pintor();
        if (!p) continue;
        QImage imagen;
        if (im.campo.EsCampo()) {
            // Bytes that are no image (or none) leave the place empty.
            const int i = consultaPrincipal_ ? consultaPrincipal_->Indice(im.campo) : -1;
            if (i >= 0 && i < primeraFila_.size()) imagen.loadFromData(primeraFila_.at(i).toByteArray());
        } else {
            QString ruta = im.archivo;
            ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (QDir::isRelativePath(ruta)) ruta = QDir(o_.carpetaReporte).filePath(ruta);
            // Only a regular file: anything else is an image that cannot be read.
            QFile archivo;
            if (kit::AbrirArchivoRegular(archivo, kit::RutaReal(ruta))) imagen.load(&archivo, nullptr);
        }
        if (!imagen.isNull())
            p->drawImage(QRectF(m_.Mm(im.x), m_.Mm(im.y), m_.Mm(im.ancho), m_.Mm(im.alto)), imagen);
    }
    inicioCuerpo_ = y + m_.Mm(2);
}

void Dibujo::DibujarEncabezados() {
    if (!actual_) return;
    DisponerColumnas(*actual_);
    for (int i = 0; i < columnas_.size(); ++i) {
        const Columna& c = columnas_.at(i);
        Texto(m_.Celda(c.x, y_, c.ancho, m_.hEncabezado), actual_->columnas.at(i).encabezado, m_.encabezado,
              c.alineacion);
    }
    y_ += m_.hEncabezado;
    Linea(y_);
    y_ += m_.Mm(0.5);
}

void Dibujo::NuevaPagina() {
    ++pagina_;
    if (dibujar_ && EnRango(pagina_)) {
        if (emitidas_ > 0) dispositivo_->newPage();
        ++emitidas_;
    }
    DibujarCabecera();
    // Fixed fields (forms) and the page number at the foot.
    for (const CampoFijo& f : d_.campos) {
        const QVector<QVariant>& fila = f.contenido.ultimaFila ? ultimaFila_ : primeraFila_;
        const QString t = consultaPrincipal_ ? Valor(f.contenido, consultaPrincipal_->Indice(f.contenido), fila,
                                                     f.formato, f.decimales)
                                             : QString();
        const Qt::Alignment a = f.alineacion == Alineacion::Derecha ? Qt::AlignRight
                                : f.alineacion == Alineacion::Centro ? Qt::AlignHCenter
                                                                     : Qt::AlignLeft;
        // On a page narrower than the layout's a field ends at the page's edge.
        QRectF r(m_.Mm(f.x), m_.Mm(f.y), m_.Mm(f.ancho), m_.Mm(f.alto));
        r.setRight(std::min(r.right(), m_.ancho));
        TextoEnCaja(r, t, a);
    }
    Texto(QRectF(0, m_.alto - m_.hPie, m_.ancho, m_.hPie),
          QStringLiteral("Página %1 de %2").arg(pagina_).arg(std::max(totalPaginas_, pagina_)), m_.pie,
          Qt::AlignHCenter);
    y_ = inicioCuerpo_;
    DibujarEncabezados();
}

double Dibujo::Reservar(double alto, double reserva) {
    // A band taller than an empty page is placed anyway rather than looping.
    if (y_ + alto + reserva > Limite() && !PaginaVacia()) NuevaPagina();
    const double arriba = y_;
    y_ += alto;
    return arriba;
}

void Dibujo::ArmarFila(const SeccionDatos& s, const QVector<int>& indiceColumna, const QVector<QVariant>& fila,
                       FilaTabla& f) const {
    const int n = int(std::min<qsizetype>(s.columnas.size(), columnas_.size()));
    f.valores.resize(n);
    f.lineas.resize(n);
    f.anchos.resize(n);
    f.renglones = 1;
    for (int c = 0; c < n; ++c) {
        const ColumnaDiseno& col = s.columnas.at(c);
        QString t = Valor(col.contenido, indiceColumna.value(c, -1), fila, col.formato, col.decimales);
        if (t.contains(QLatin1Char('\r')))
            t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        f.valores[c] = t;
    }
    for (int c = 0; c < n; ++c) {
        // A left-aligned text runs on over the empty cells to its right (a
        // section title or a lot line of a voucher takes the room it has).
        double ancho = columnas_.at(c).ancho;
        if (columnas_.at(c).alineacion == Qt::AlignLeft)
            for (int k = c + 1; k < n && f.valores.at(k).isEmpty(); ++k) ancho += columnas_.at(k).ancho;
        f.anchos[c] = ancho;
        QStringList& lineas = f.lineas[c];
        lineas.clear();
        const QString& t = f.valores.at(c);
        const double util = m_.Celda(0, 0, ancho, 0).width();
        if (t.isEmpty() || util <= 0) continue;
        if (!t.contains(QLatin1Char('\n')) && m_.cuerpo.Cabe(t, util))
            lineas << t;
        else
            lineas = Renglones(t, m_.cuerpo, util);
        f.renglones = std::max(f.renglones, int(lineas.size()));
    }
}

void Dibujo::DibujarFila(const FilaTabla& f) {
    const double alto = AltoFila(f.renglones);
    if (alto <= Limite() - InicioFilas()) {
        DibujarRenglones(f, 0, f.renglones, Reservar(alto));
        return;
    }
    const double renglon = m_.cuerpo.metricas.height();
    for (int desde = 0; desde < f.renglones;) {
        int caben = int(std::floor((Limite() - y_ - m_.hFila) / renglon)) + 1;
        if (caben < 1 && !PaginaVacia()) {
            NuevaPagina();
            continue;
        }
        caben = std::clamp(caben, 1, f.renglones - desde);
        DibujarRenglones(f, desde, desde + caben, Reservar(AltoFila(caben)));
        desde += caben;
    }
}

void Dibujo::DibujarRenglones(const FilaTabla& f, int desde, int hasta, double y) {
    if (!Pintor()) return;
    const double renglon = m_.cuerpo.metricas.height();
    for (int c = 0; c < f.lineas.size(); ++c) {
        const Columna& col = columnas_.at(c);
        const QStringList& lineas = f.lineas.at(c);
        for (int i = desde; i < hasta && i < lineas.size(); ++i)
            Escribir(m_.Celda(col.x, y + double(i - desde) * renglon, f.anchos.at(c), m_.hFila), lineas.at(i), m_.cuerpo,
                     col.alineacion);
    }
}

void Dibujo::PieGrupo(int nivel, const QString& etiqueta, qint64 cantidad, const QVector<double>& sumas,
                      const Totales& t, const ConsultaReporte& q) {
    if (!t.cantidad && t.sumas.isEmpty()) return;
    const double y = Reservar(m_.hLinea);
    QString texto = etiqueta;
    if (t.cantidad) texto += QStringLiteral(": %1 %2").arg(cantidad).arg(cantidad == 1 ? QStringLiteral("registro")
                                                                                      : QStringLiteral("registros"));
    const double sangria = m_.Mm(3) * nivel;
    double anchoEtiqueta = m_.ancho - sangria;
    for (int j = 0; j < t.sumas.size(); ++j) {
        int columna = -1;
        int decimales = 2;
        for (int c = 0; c < actual_->columnas.size(); ++c)
            if (q.Indice(actual_->columnas.at(c).contenido) == q.Indice(t.sumas.at(j))) {
                columna = c;
                if (actual_->columnas.at(c).formato == Formato::Numero) decimales = actual_->columnas.at(c).decimales;
                break;
            }
        const QString valor = ui::NumeroRegional(sumas.value(j), decimales, {.miles = true});
        if (columna >= 0 && columna < columnas_.size()) {
            const Columna& c = columnas_.at(columna);
            anchoEtiqueta = std::min(anchoEtiqueta, c.x - sangria);
            Texto(m_.Celda(c.x, y, c.ancho, m_.hLinea), valor, m_.encabezado, c.alineacion);
        } else {
            texto += QStringLiteral("  %1: %2").arg(t.sumas.at(j).columna, valor);
        }
    }
    if (anchoEtiqueta < m_.Mm(20)) anchoEtiqueta = m_.ancho - sangria;
    Texto(QRectF(sangria, y, anchoEtiqueta, m_.hLinea), texto, m_.encabezado, Qt::AlignLeft);
}

bool Dibujo::Seccion(const SeccionPreparada& sp, bool principal, QString& error) {
    const SeccionDatos& s = *sp.seccion;
    const ConsultaReporte& q = sp.consulta;
    // A page started before the sub-report's headers carries no other section's.
    if (!principal) actual_ = nullptr;
    DisponerColumnas(s);

    const int niveles = principal ? int(d_.grupos.size()) : 0;
    QVector<int> indiceGrupo(niveles);
    for (int k = 0; k < niveles; ++k) indiceGrupo[k] = q.Indice(d_.grupos.at(k).campo);
    // Totals per group level, the grand total last (index `niveles`).
    QVector<const Totales*> totales;
    for (int k = 0; k < niveles; ++k) totales << &d_.grupos.at(k).totales;
    static const Totales kSinTotales;
    totales << (principal ? &d_.totalGeneral : &kSinTotales);
    QVector<QVector<int>> indiceSuma(niveles + 1);
    for (int k = 0; k <= niveles; ++k)
        for (const Contenido& c : totales.at(k)->sumas) indiceSuma[k] << q.Indice(c);
    QVector<qint64> cantidades(niveles + 1, 0);
    QVector<QVector<double>> sumas(niveles + 1);
    for (int k = 0; k <= niveles; ++k) sumas[k] = QVector<double>(indiceSuma.at(k).size(), 0);
    QVector<QString> claves(niveles);
    QVector<QString> textos(niveles);
    // Each printed column's place in the rows, found once for the section.
    QVector<int> indiceColumna;
    for (const ColumnaDiseno& col : s.columnas) indiceColumna << q.Indice(col.contenido);
    FilaTabla renglon;

    ado::Cursor cursor;
    // The pages are counted with each row's height, which its cells decide.
    if (!cursor.Open(q.sql, cnn_, q.parametros) || cursor.State() != ado::adStateOpen) {
        const ado::Errors& e = cnn_.errors();
        error = QStringLiteral("No se pudieron leer los datos del reporte: %1")
                    .arg(e.Empty() ? QStringLiteral("la consulta no devolvió filas.") : e.Lista().last().Description);
        return false;
    }
    QVector<QVariant> fila;
    const auto leerFila = [&] {
        fila.resize(cursor.FieldCount());
        for (int i = 0; i < fila.size(); ++i) fila[i] = cursor.Valor(i);
    };
    if (!principal) {
        // The sub-report's title and column headers stay with its first row
        // (as tall as its cells make it), or with the line saying there is none.
        double primeraFila = m_.hLinea;
        if (!cursor.Eof()) {
            leerFila();
            ArmarFila(s, indiceColumna, fila, renglon);
            primeraFila = std::min(AltoFila(renglon.renglones), Limite() - InicioFilas() - m_.hSubtitulo);
        }
        const double y = Reservar(m_.hSubtitulo, m_.hEncabezado + m_.Mm(0.5) + primeraFila);
        Texto(QRectF(0, y, m_.ancho, m_.hSubtitulo), s.titulo.isEmpty() ? s.nombre : s.titulo, m_.subtitulo,
              Qt::AlignLeft);
        actual_ = &s;
        DibujarEncabezados();
    }
    actual_ = &s;
    bool primera = true;
    const auto cerrarGrupos = [&](int desde) {
        for (int k = niveles - 1; k >= desde; --k) {
            PieGrupo(k, QStringLiteral("Total %1").arg(textos.at(k)), cantidades.at(k), sumas.at(k), *totales.at(k), q);
            cantidades[k] = 0;
            sumas[k].fill(0);
        }
    };
    for (; !cursor.Eof(); cursor.MoveNext()) {
        leerFila();
        int cambio = primera ? 0 : niveles;
        for (int k = 0; k < niveles && !primera; ++k)
            if (ClaveGrupo(fila.value(indiceGrupo.at(k))) != claves.at(k)) {
                cambio = k;
                break;
            }
        if (!primera) cerrarGrupos(cambio);
        ArmarFila(s, indiceColumna, fila, renglon);
        for (int k = cambio; k < niveles; ++k) {
            claves[k] = ClaveGrupo(fila.value(indiceGrupo.at(k)));
            textos[k] = TextoCelda(fila.value(indiceGrupo.at(k)), Formato::Texto, 2);
            const GrupoDiseno& g = d_.grupos.at(k);
            // A group's header stays with its first row.
            const double y =
                Reservar(m_.hLinea, std::min(AltoFila(renglon.renglones), Limite() - InicioFilas() - m_.hLinea));
            Texto(QRectF(m_.Mm(3) * k, y, m_.ancho - m_.Mm(3) * k, m_.hLinea),
                  (g.encabezado.isEmpty() ? QString() : g.encabezado + QLatin1Char(' ')) + textos.at(k), m_.encabezado,
                  Qt::AlignLeft);
        }
        primera = false;
        DibujarFila(renglon);
        for (int k = 0; k <= niveles; ++k) {
            ++cantidades[k];
            for (int j = 0; j < indiceSuma.at(k).size(); ++j)
                sumas[k][j] += NumeroCelda(fila.value(indiceSuma.at(k).at(j))).value_or(0);
        }
    }
    if (!cursor.Fallo().Empty()) {
        error = QStringLiteral("No se pudieron leer los datos del reporte: %1").arg(cursor.Fallo().Lista().last().Description);
        return false;
    }
    if (primera) {
        const double y = Reservar(m_.hLinea);
        Texto(QRectF(0, y, m_.ancho, m_.hLinea), QStringLiteral("No hay registros para mostrar."), m_.cuerpo,
              Qt::AlignLeft);
    } else {
        cerrarGrupos(0);
    }
    if (principal && (d_.totalGeneral.cantidad || !d_.totalGeneral.sumas.isEmpty())) {
        Reservar(m_.Mm(1), m_.hLinea);
        Linea(y_ - m_.Mm(0.5));
        PieGrupo(0, QStringLiteral("Total general"), cantidades.at(niveles), sumas.at(niveles), d_.totalGeneral, q);
    }
    return true;
}

bool Dibujo::LeerPrimeraFila(QString& error) {
    primeraFila_.clear();
    ultimaFila_.clear();
    bool conCampo = false;
    bool conUltima = false;
    for (const CampoFijo& f : d_.campos) conUltima = conUltima || f.contenido.ultimaFila;
    for (const CampoFijo& f : d_.campos) conCampo = conCampo || f.contenido.EsCampo();
    for (const ImagenDiseno& im : d_.imagenes) conCampo = conCampo || im.campo.EsCampo();
    if (!conCampo) return true;
    ado::Cursor cursor;
    const ConsultaReporte& q = secciones_.first().consulta;
    if (!cursor.Open(q.sql, cnn_, q.parametros)) {
        error = QStringLiteral("No se pudieron leer los datos del reporte: %1")
                    .arg(cnn_.errors().Empty() ? QString() : cnn_.errors().Lista().last().Description);
        return false;
    }
    if (cursor.State() != ado::adStateOpen || cursor.Eof()) return true;
    for (int i = 0; i < cursor.FieldCount(); ++i) primeraFila_ << cursor.Valor(i);
    ultimaFila_ = primeraFila_;
    if (conUltima)
        for (cursor.MoveNext(); !cursor.Eof(); cursor.MoveNext())
            for (int i = 0; i < ultimaFila_.size(); ++i) ultimaFila_[i] = cursor.Valor(i);
    return true;
}

bool Dibujo::Recorrer(QPagedPaintDevice* dispositivo, int totalPaginas, QString& error) {
    dispositivo_ = dispositivo;
    dibujar_ = dispositivo != nullptr;
    totalPaginas_ = totalPaginas;
    pagina_ = 0;
    emitidas_ = 0;
    consultaPrincipal_ = &secciones_.first().consulta;
    actual_ = secciones_.first().seccion;
    if (dibujar_) {
        if (!LeerPrimeraFila(error)) return false;
        pintor_ = std::make_unique<QPainter>();
        fuenteActual_ = nullptr;
        if (!pintor_->begin(dispositivo_)) {
            pintor_.reset();
            error = QStringLiteral("No se pudo comenzar a dibujar el reporte en el destino elegido.");
            return false;
        }
        EncajarEnPagina(*pintor_, hoja_);
        pintor_->setPen(QPen(Qt::black, m_.Mm(kLineaMm)));
    }
    NuevaPagina();
    bool ok = true;
    for (int i = 0; ok && i < secciones_.size(); ++i) ok = Seccion(secciones_.at(i), i == 0, error);
    if (pintor_) {
        pintor_->end();
        pintor_.reset();
    }
    return ok;
}

}  // namespace

std::optional<double> NumeroCelda(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return std::nullopt;
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort: return valor.toDouble();
    default: break;
    }
    if (valor.typeId() != QMetaType::QString && valor.typeId() != QMetaType::QByteArray) return std::nullopt;
    const std::optional<double> v = kit::Texto().Numero(valor.toString());
    return v && std::isfinite(*v) ? v : std::nullopt;
}

QString TextoCelda(const QVariant& valor, Formato formato, int decimales) {
    if (!valor.isValid() || valor.isNull()) return {};
    const int tipo = valor.typeId();
    if (tipo == QMetaType::QDateTime) return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    if (tipo == QMetaType::QDate) return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (formato == Formato::Fecha) {
        const QString t = valor.toString().trimmed();
        QDateTime f = QDateTime::fromString(t, Qt::ISODate);
        if (!f.isValid()) f = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : t;
    }
    if (formato == Formato::Numero)
        if (const std::optional<double> v = NumeroCelda(valor)) return ui::NumeroRegional(*v, decimales, {.miles = true});
    QString t = valor.toString();
    // A rich-text note prints as the text its reader sees, never as its codes.
    if (EsTextoRtf(t)) t = TextoDeRtf(t);
    while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
    return t.trimmed().isEmpty() ? QString() : t.trimmed();
}

QPageLayout PaginaDeDiseno(const DisenoReporte& d) {
    return QPageLayout(QPageSize(QPageSize::A4), d.horizontal ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(kMargenMm, kMargenMm, kMargenMm, kMargenMm), QPageLayout::Millimeter);
}

QPageLayout PaginaImpresa(const DisenoReporte& d, const OpcionesDibujo& opciones) {
    return opciones.pagina.isValid() ? opciones.pagina : PaginaDeDiseno(d);
}

bool ConservaSuPagina(const DisenoReporte& d) {
    if (d.pieMm > 0) return true;
    // Without a body start every field is in the header, above the rows.
    if (d.cuerpoMm <= 0) return false;
    for (const CampoFijo& f : d.campos)
        if (f.y >= d.cuerpoMm) return true;
    for (const ImagenDiseno& im : d.imagenes)
        if (im.y >= d.cuerpoMm) return true;
    return false;
}

namespace {

// The page the report is laid out on.
QPageLayout PaginaDispuesta(const DisenoReporte& d, const OpcionesDibujo& opciones) {
    return ConservaSuPagina(d) ? PaginaDeDiseno(d) : PaginaImpresa(d, opciones);
}

}  // namespace

bool ContarPaginasReporte(const DisenoReporte& d, const QVector<SeccionPreparada>& secciones, ado::Connection& cnn,
                          const OpcionesDibujo& opciones, int& paginas, QString& error) {
    paginas = 0;
    if (secciones.isEmpty()) {
        error = QStringLiteral("El reporte no tiene datos que imprimir.");
        return false;
    }
    Dibujo cuenta(d, secciones, cnn, opciones, PaginaDispuesta(d, opciones));
    if (!cuenta.Recorrer(nullptr, 0, error)) return false;
    paginas = cuenta.Paginas();
    return true;
}

bool DibujarReporte(const DisenoReporte& d, const QVector<SeccionPreparada>& secciones, ado::Connection& cnn,
                    const OpcionesDibujo& opciones, QPagedPaintDevice& dispositivo, int paginas, QString& error) {
    if (paginas <= 0 && !ContarPaginasReporte(d, secciones, cnn, opciones, paginas, error)) return false;
    if (const QString sin = opciones.paginas.SinPaginas(paginas); !sin.isEmpty()) {
        error = sin;
        return false;
    }
    ui::PonerPagina(dispositivo, PaginaImpresa(d, opciones));
    Dibujo dibujo(d, secciones, cnn, opciones, PaginaDispuesta(d, opciones));
    return dibujo.Recorrer(&dispositivo, paginas, error);
}

}  // namespace report
