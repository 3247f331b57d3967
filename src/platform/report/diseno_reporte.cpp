/*
 * Parses the text of a report layout into a DisenoReporte, stopping at the first error and
 * reporting it with the file name and line. The text is normalised, split into logical lines, and
 * then read in one pass. A section header switches the section being filled. Each "clave = valor"
 * line goes to Lector::Clave, which tries the keys every section shares (ClaveDatos) before those
 * allowed only in [reporte]. After the pass, each section must have an origin and columns, and
 * every formula used must be declared. CargarDiseno reads a file of at most 4 MiB as UTF-8 and
 * passes it to LeerDiseno.
 */
#include "platform/report/diseno_reporte.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <initializer_list>

namespace report {

namespace {

// A text between quotes of `comilla`, the quote doubled inside; nullopt when
// it is not one.
std::optional<QString> Citado(const QString& texto, QChar comilla) {
    // Both quotes must be present, so a text shorter than two characters is never quoted.
    if (texto.size() < 2 || texto.front() != comilla || texto.back() != comilla) return std::nullopt;
    QString r;
    for (qsizetype i = 1; i < texto.size() - 1; ++i) {
        if (texto.at(i) == comilla) {
            // An inner quote must be followed by a second one that is not the closing quote. For
            // example "a""b" gives a"b, while "a"b" is rejected because the quote before b is
            // alone.
            if (i + 1 >= texto.size() - 1 || texto.at(i + 1) != comilla) return std::nullopt;
            ++i;
        }
        r += texto.at(i);
    }
    return r;
}

// Holds the design being built, the first error and the section being filled; LeerDiseno makes a
// new reader for each text, so none of this state carries over between reads.
class Lector {
public:
    Lector(const QString& archivo) : archivo_(archivo) {}

    std::optional<DisenoReporte> Leer(const QString& texto, QString& error);

private:
    bool Error(int linea, const QString& detalle) {
        // Only the first message is kept, so checks that run after a failure cannot replace it. It
        // always returns false so callers can write "return Error(...)".
        if (error_.isEmpty()) error_ = ErrorDeLinea(archivo_, linea, detalle);
        return false;
    }
    bool Clave(const QString& clave, const QString& valor, int linea);
    bool ClaveDatos(SeccionDatos& s, const QString& clave, const QString& valor, int linea, bool& conocida);
    std::optional<Contenido> LeerContenido(const QString& texto, int linea, bool admiteFijos);
    std::optional<Totales> LeerTotales(const QString& texto, int linea);
    std::optional<double> Numero(const QString& texto, int linea, const char* que);
    std::optional<Alineacion> LeerAlineacion(const QString& texto, int linea);
    bool LeerFormato(const QString& texto, int linea, Formato& formato, int& decimales);
    // Millimetres from parts[desde] on, one per destination.
    bool Medidas(const QStringList& partes, int desde, std::initializer_list<double*> destinos, int linea);
    bool Verificar(const SeccionDatos& s, int lineaSeccion);
    bool FormulaDeclarada(const Contenido& c, int linea);

    QString archivo_;
    QString error_;
    DisenoReporte d_;
    // Points to d_.principal or to the last element of d_.subreportes. It is set again right after
    // every append, so growing the vector does not leave it dangling.
    SeccionDatos* actual_ = nullptr;   // null: outside any section
    // Chooses which keys Clave accepts: the [reporte]-only keys are accepted only while this is
    // true.
    bool enPrincipal_ = false;
    // Set once the [reporte] header is seen; it lets a second [reporte] be rejected and a missing
    // one be reported.
    bool conPrincipal_ = false;
};

// Forms are tried in order: {Tabla.Columna}, then @NOMBRE, then (only with admiteFijos) a quoted
// text, #pagina or "ultima {Tabla.Columna}". The table part cannot hold a dot, so "{A.B.C}" gives
// table A and column B.C. Spaces inside the braces are trimmed, so "{ V . Fecha }" gives V and
// Fecha.
std::optional<Contenido> Lector::LeerContenido(const QString& texto, int linea, bool admiteFijos) {
    static const QRegularExpression kCampo(QStringLiteral("^\\{\\s*([^{}.]+?)\\s*\\.\\s*([^{}]+?)\\s*\\}$"));
    static const QRegularExpression kFormula(QStringLiteral("^@\\s*(\\w+)$"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    const QString t = texto.trimmed();
    Contenido c;
    if (const auto m = kCampo.match(t); m.hasMatch()) {
        c.tabla = m.captured(1);
        c.columna = m.captured(2);
        return c;
    }
    // Spaces are allowed after '@'; the Unicode option lets \w match accented letters in a name.
    if (const auto m = kFormula.match(t); m.hasMatch()) {
        c.formula = m.captured(1);
        return c;
    }
    if (admiteFijos) {
        if (const auto lit = Citado(t, QLatin1Char('"'))) {
            c.literal = *lit;
            return c;
        }
        if (t.compare(QLatin1String("#pagina"), Qt::CaseInsensitive) == 0) {
            c.numeroPagina = true;
            return c;
        }
        static const QRegularExpression kUltima(QStringLiteral("^ultima\\s+(\\{.*)$"),
                                                QRegularExpression::CaseInsensitiveOption);
        // The rest after "ultima" must itself be a whole {Tabla.Columna}; otherwise the text falls
        // through to the error below.
        if (const auto m = kUltima.match(t); m.hasMatch())
            if (const auto m2 = kCampo.match(m.captured(1)); m2.hasMatch()) {
                c.tabla = m2.captured(1);
                c.columna = m2.captured(2);
                c.ultimaFila = true;
                return c;
            }
    }
    // The message lists only the forms accepted here, which depend on admiteFijos.
    Error(linea, QStringLiteral("\"%1\" no es un campo {Tabla.Columna}%2.")
                     .arg(t, admiteFijos ? QStringLiteral(", una fórmula @NOMBRE, un texto entre comillas, #pagina ni \"ultima {Tabla.Columna}\"")
                                         : QStringLiteral(" ni una fórmula @NOMBRE")));
    return std::nullopt;
}

// Empty comma parts are skipped, so an empty text gives Totales with nothing set. For example
// "cantidad, suma {V.Importe}" sets cantidad and one sum; mid(5) drops the five characters of
// "suma ".
std::optional<Totales> Lector::LeerTotales(const QString& texto, int linea) {
    Totales t;
    for (const QString& parte : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString p = parte.trimmed();
        if (p.compare(QLatin1String("cantidad"), Qt::CaseInsensitive) == 0) {
            t.cantidad = true;
        } else if (p.startsWith(QLatin1String("suma "), Qt::CaseInsensitive)) {
            const auto c = LeerContenido(p.mid(5), linea, false);
            if (!c) return std::nullopt;
            if (!c->EsCampo()) {
                Error(linea, QStringLiteral("sólo se suman campos {Tabla.Columna}."));
                return std::nullopt;
            }
            t.sumas.append(*c);
        } else {
            Error(linea, QStringLiteral("total desconocido \"%1\" (se espera \"cantidad\" o \"suma {Tabla.Columna}\").")
                             .arg(p));
            return std::nullopt;
        }
    }
    return t;
}

std::optional<double> Lector::Numero(const QString& texto, int linea, const char* que) {
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    // Written so that NaN, which compares false with everything, fails too.
    if (!ok || !(v >= 0 && v <= 2000)) {
        Error(linea, QStringLiteral("%1 \"%2\" no es un número de milímetros.").arg(QLatin1String(que), texto.trimmed()));
        return std::nullopt;
    }
    return v;
}

bool Lector::Medidas(const QStringList& partes, int desde, std::initializer_list<double*> destinos, int linea) {
    for (double* destino : destinos) {
        // partes.value gives an empty text past the end, which Numero rejects, so a missing
        // measure is an error. Destinations before the failing one are already written.
        const auto v = Numero(partes.value(desde++), linea, "la medida");
        if (!v) return false;
        *destino = *v;
    }
    return true;
}

std::optional<Alineacion> Lector::LeerAlineacion(const QString& texto, int linea) {
    const QString t = texto.trimmed().toLower();
    // An empty alignment means left; the text is lowercased, so "Derecha" also matches.
    if (t.isEmpty() || t == QLatin1String("izquierda")) return Alineacion::Izquierda;
    if (t == QLatin1String("derecha")) return Alineacion::Derecha;
    if (t == QLatin1String("centro")) return Alineacion::Centro;
    Error(linea, QStringLiteral("alineación desconocida \"%1\" (izquierda, derecha o centro).").arg(texto.trimmed()));
    return std::nullopt;
}

bool Lector::ClaveDatos(SeccionDatos& s, const QString& clave, const QString& valor, int linea, bool& conocida) {
    // conocida tells Clave whether this key was handled here; the return value is false only on an
    // error.
    conocida = true;
    if (clave == QLatin1String("titulo")) {
        s.titulo = valor;
    } else if (clave == QLatin1String("origen")) {
        s.origen = valor;
        s.lineaOrigen = linea;
    } else if (clave == QLatin1String("tablas")) {
        // Repeated "tablas", "orden" and "columna" keys add to the lists, while "titulo" and
        // "origen" replace the earlier value.
        for (const QString& t : valor.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!t.trimmed().isEmpty()) s.tablas.append(t.trimmed());
    } else if (clave == QLatin1String("orden")) {
        s.lineaOrden = linea;
        for (const QString& parte : valor.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QString p = parte.trimmed();
            OrdenDiseno o;
            // A leading '-' sorts descending, and '+' or no sign sorts ascending. For example
            // "-{V.Fecha}, {V.Numero}" gives two sort keys, the first descending.
            if (p.startsWith(QLatin1Char('-')) || p.startsWith(QLatin1Char('+'))) {
                o.descendente = p.startsWith(QLatin1Char('-'));
                p = p.mid(1);
            }
            const auto c = LeerContenido(p, linea, false);
            if (!c) return false;
            if (!c->EsCampo()) return Error(linea, QStringLiteral("sólo se ordena por campos {Tabla.Columna}."));
            o.campo = *c;
            s.orden.append(o);
        }
    } else if (clave == QLatin1String("columna")) {
        // Takes 2 to 5 parts, for example "{V.Importe} | Importe | 25 | derecha | numero:2". An
        // empty width keeps the column's default anchoMm.
        const QStringList p = valor.split(QLatin1Char('|'));
        if (p.size() < 2 || p.size() > 5)
            return Error(linea, QStringLiteral("una columna es \"contenido | encabezado | ancho | alineación | "
                                               "formato\"."));
        ColumnaDiseno c;
        c.linea = linea;
        const auto contenido = LeerContenido(p.at(0), linea, false);
        if (!contenido) return false;
        c.contenido = *contenido;
        c.encabezado = p.at(1).trimmed();
        if (p.size() > 2 && !p.at(2).trimmed().isEmpty()) {
            const auto ancho = Numero(p.at(2), linea, "el ancho");
            if (!ancho) return false;
            c.anchoMm = *ancho;
        }
        if (p.size() > 3) {
            const auto a = LeerAlineacion(p.at(3), linea);
            if (!a) return false;
            c.alineacion = *a;
        }
        if (p.size() > 4 && !LeerFormato(p.at(4), linea, c.formato, c.decimales)) return false;
        s.columnas.append(c);
    } else {
        conocida = false;
    }
    return true;
}

// "numero" alone leaves decimales unchanged. section(':', 1) keeps everything after the first
// colon, so "numero:2:3" fails toInt and is rejected. The text was lowercased, so the error shows
// it lowercased.
bool Lector::LeerFormato(const QString& texto, int linea, Formato& formato, int& decimales) {
    const QString f = texto.trimmed().toLower();
    if (f.isEmpty() || f == QLatin1String("texto")) {
        formato = Formato::Texto;
    } else if (f == QLatin1String("fecha")) {
        formato = Formato::Fecha;
    } else if (f == QLatin1String("numero") || f.startsWith(QLatin1String("numero:"))) {
        formato = Formato::Numero;
        if (f.contains(QLatin1Char(':'))) {
            bool ok = false;
            decimales = f.section(QLatin1Char(':'), 1).toInt(&ok);
            if (!ok || decimales < 0 || decimales > 10)
                return Error(linea, QStringLiteral("decimales inválidos en \"%1\".").arg(f));
        }
    } else {
        return Error(linea, QStringLiteral("formato desconocido \"%1\" (texto, fecha, numero o numero:N).")
                                .arg(texto.trimmed()));
    }
    return true;
}

bool Lector::Clave(const QString& clave, const QString& valor, int linea) {
    // A key before any section header has no section to go to.
    if (!actual_) return Error(linea, QStringLiteral("falta la sección [reporte] antes de \"%1\".").arg(clave));
    bool conocida = false;
    if (!ClaveDatos(*actual_, clave, valor, linea, conocida)) return false;
    if (conocida) return true;
    // In a sub-report, once the shared keys fail to match, only "seleccion = principal" is
    // accepted; every other key there is an error.
    if (!enPrincipal_ && clave == QLatin1String("seleccion")) {
        if (valor.compare(QLatin1String("principal"), Qt::CaseInsensitive) != 0)
            return Error(linea, QStringLiteral("la selección de un subreporte sólo puede ser \"principal\"."));
        actual_->seleccionPrincipal = true;
        return true;
    }
    if (!enPrincipal_)
        return Error(linea, QStringLiteral("clave desconocida \"%1\" en un subreporte.").arg(clave));
    if (clave == QLatin1String("orientacion")) {
        const QString v = valor.toLower();
        if (v != QLatin1String("vertical") && v != QLatin1String("horizontal"))
            return Error(linea, QStringLiteral("orientación desconocida \"%1\" (vertical u horizontal).").arg(valor));
        d_.horizontal = v == QLatin1String("horizontal");
    } else if (clave == QLatin1String("empresa")) {
        // A leading '@' is dropped. In both cases the value is later checked as the name of a
        // declared formula.
        d_.formulaEmpresa = valor.startsWith(QLatin1Char('@')) ? valor.mid(1).trimmed() : valor;
    } else if (clave == QLatin1String("formula")) {
        FormulaDiseno f;
        // The value is everything after the first '|', so it may itself contain '|'; with no '|'
        // the value is empty.
        f.nombre = valor.section(QLatin1Char('|'), 0, 0).trimmed();
        f.valor = valor.section(QLatin1Char('|'), 1).trimmed();
        static const QRegularExpression kNombre(QStringLiteral("^\\w+$"), QRegularExpression::UseUnicodePropertiesOption);
        if (!kNombre.match(f.nombre).hasMatch())
            return Error(linea, QStringLiteral("nombre de fórmula inválido \"%1\".").arg(f.nombre));
        d_.formulas.append(f);
    } else if (clave == QLatin1String("grupo")) {
        const QStringList p = valor.split(QLatin1Char('|'));
        // Missing parts read as empty through value(), so "grupo = {V.Cliente}" has no heading and
        // no totals.
        if (p.size() > 3) return Error(linea, QStringLiteral("un grupo es \"{Tabla.Columna} | encabezado | totales\"."));
        GrupoDiseno g;
        g.linea = linea;
        const auto c = LeerContenido(p.at(0), linea, false);
        if (!c) return false;
        if (!c->EsCampo()) return Error(linea, QStringLiteral("se agrupa por un campo {Tabla.Columna}."));
        g.campo = *c;
        g.encabezado = p.value(1).trimmed();
        const auto t = LeerTotales(p.value(2), linea);
        if (!t) return false;
        g.totales = *t;
        d_.grupos.append(g);
    } else if (clave == QLatin1String("total")) {
        const auto t = LeerTotales(valor, linea);
        if (!t) return false;
        d_.totalGeneral = *t;
    } else if (clave == QLatin1String("imagen")) {
        const QStringList p = valor.split(QLatin1Char('|'));
        // Exactly five parts are needed. A first part starting with '{' must be a field; anything
        // else is taken as a file name.
        if (p.size() != 5) return Error(linea, QStringLiteral("una imagen es \"archivo | x | y | ancho | alto\"."));
        ImagenDiseno im;
        im.linea = linea;
        if (p.at(0).trimmed().startsWith(QLatin1Char('{'))) {
            const auto c = LeerContenido(p.at(0), linea, false);
            if (!c) return false;
            if (!c->EsCampo()) return Error(linea, QStringLiteral("una imagen muestra un archivo o un campo {Tabla.Columna}."));
            im.campo = *c;
        } else {
            im.archivo = p.at(0).trimmed();
        }
        if (!Medidas(p, 1, {&im.x, &im.y, &im.ancho, &im.alto}, linea)) return false;
        d_.imagenes.append(im);
    } else if (clave == QLatin1String("cuerpo")) {
        const auto mm = Numero(valor, linea, "el comienzo de las filas");
        if (!mm) return false;
        d_.cuerpoMm = *mm;
    } else if (clave == QLatin1String("pie")) {
        const auto mm = Numero(valor, linea, "el espacio al pie");
        if (!mm) return false;
        d_.pieMm = *mm;
    } else if (clave == QLatin1String("campo")) {
        const QStringList p = valor.split(QLatin1Char('|'));
        // Takes 5 to 7 parts: the four measures come first, then content that may use the fixed
        // forms (literal, #pagina, ultima).
        if (p.size() < 5 || p.size() > 7)
            return Error(linea, QStringLiteral("un campo fijo es \"x | y | ancho | alto | contenido | alineación | "
                                               "formato\"."));
        CampoFijo c;
        c.linea = linea;
        if (!Medidas(p, 0, {&c.x, &c.y, &c.ancho, &c.alto}, linea)) return false;
        const auto contenido = LeerContenido(p.at(4), linea, true);
        if (!contenido) return false;
        c.contenido = *contenido;
        if (p.size() > 5) {
            const auto a = LeerAlineacion(p.at(5), linea);
            if (!a) return false;
            c.alineacion = *a;
        }
        if (p.size() > 6 && !LeerFormato(p.at(6), linea, c.formato, c.decimales)) return false;
        d_.campos.append(c);
    } else {
        return Error(linea, QStringLiteral("clave desconocida \"%1\".").arg(clave));
    }
    return true;
}

bool Lector::FormulaDeclarada(const Contenido& c, int linea) {
    // Only content naming a formula is checked. The name is compared case-insensitively with every
    // declared formula. These checks run after the whole pass, so a formula may be used above its
    // "formula =" line.
    if (c.formula.isEmpty()) return true;
    for (const FormulaDiseno& f : d_.formulas)
        if (f.nombre.compare(c.formula, Qt::CaseInsensitive) == 0) return true;
    return Error(linea, QStringLiteral("la fórmula @%1 no está declarada (formula = %1).").arg(c.formula));
}

bool Lector::Verificar(const SeccionDatos& s, int lineaSeccion) {
    // Both failures are reported at the section's header line.
    if (s.origen.trimmed().isEmpty()) return Error(lineaSeccion, QStringLiteral("falta el origen de datos (origen = …)."));
    if (s.columnas.isEmpty()) return Error(lineaSeccion, QStringLiteral("el reporte no tiene columnas."));
    for (const ColumnaDiseno& c : s.columnas)
        if (!FormulaDeclarada(c.contenido, c.linea)) return false;
    return true;
}

std::optional<DisenoReporte> Lector::Leer(const QString& texto, QString& error) {
    d_.archivo = archivo_;
    QString t = texto;
    // Lone CR and CRLF both become LF, so line numbers count the same for any line ending. The BOM
    // is removed so it does not stick to the first key.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.startsWith(QChar(0xFEFF))) t.remove(0, 1);
    const QStringList lineas = t.split(QLatin1Char('\n'));

    // Logical lines: a key with its continuation lines joined.
    struct Logica {
        QString texto;
        int numero;
    };
    QVector<Logica> logicas;
    for (int i = 0; i < lineas.size(); ++i) {
        const QString& l = lineas.at(i);
        const QString limpia = l.trimmed();
        // Blank lines and '#' or ';' comments are skipped without ending a continuation.
        if (limpia.isEmpty() || limpia.startsWith(QLatin1Char('#')) || limpia.startsWith(QLatin1Char(';'))) continue;
        // An indented line is joined to the previous logical line with one space, unless that line
        // is a section header. The logical line keeps the number of its first physical line, so
        // errors point to the key. l.at(0) is safe here because a non-empty trimmed text means l
        // is non-empty.
        if (l.at(0).isSpace() && !logicas.isEmpty() && !logicas.last().texto.startsWith(QLatin1Char('['))) {
            logicas.last().texto += QLatin1Char(' ') + limpia;
            continue;
        }
        logicas.append({limpia, i + 1});
    }

    // Parallel to d_.subreportes: the header line of each sub-report, used by Verificar to place
    // its errors.
    QVector<int> lineaSubreporte;
    int lineaPrincipal = 1;
    for (const Logica& l : logicas) {
        if (l.texto.startsWith(QLatin1Char('['))) {
            if (!l.texto.endsWith(QLatin1Char(']'))) {
                Error(l.numero, QStringLiteral("falta \"]\" al final de la sección."));
                break;
            }
            // "[subreporte  Detalle ]" becomes type "subreporte" and name "Detalle". Only the type
            // is lowercased, so "[Reporte]" is also accepted.
            const QString cabecera = l.texto.mid(1, l.texto.size() - 2).simplified();
            const QString tipo = cabecera.section(QLatin1Char(' '), 0, 0).toLower();
            const QString nombre = cabecera.section(QLatin1Char(' '), 1).trimmed();
            if (tipo == QLatin1String("reporte") && nombre.isEmpty()) {
                if (conPrincipal_) {
                    Error(l.numero, QStringLiteral("la sección [reporte] está repetida."));
                    break;
                }
                conPrincipal_ = true;
                enPrincipal_ = true;
                actual_ = &d_.principal;
                lineaPrincipal = l.numero;
            } else if (tipo == QLatin1String("subreporte") && !nombre.isEmpty()) {
                // Sub-report names are compared case-insensitively, so "Detalle" and "detalle"
                // count as duplicates.
                if (d_.Subreporte(nombre)) {
                    Error(l.numero, QStringLiteral("el subreporte \"%1\" está repetido.").arg(nombre));
                    break;
                }
                SeccionDatos s;
                s.nombre = nombre;
                d_.subreportes.append(s);
                lineaSubreporte.append(l.numero);
                actual_ = &d_.subreportes.last();
                enPrincipal_ = false;
            } else {
                Error(l.numero, QStringLiteral("sección desconocida [%1] ([reporte] o [subreporte NOMBRE]).")
                                    .arg(cabecera));
                break;
            }
            continue;
        }
        // The key is the text before the first '=', so the value may contain '='. A line starting
        // with '=' has no key and is rejected. Keys are lowercased before Clave sees them.
        const qsizetype igual = l.texto.indexOf(QLatin1Char('='));
        if (igual <= 0) {
            Error(l.numero, QStringLiteral("se esperaba \"clave = valor\" y se encontró \"%1\".").arg(l.texto));
            break;
        }
        // The first failing line ends the pass; the checks below then find error_ set and do
        // nothing.
        if (!Clave(l.texto.left(igual).trimmed().toLower(), l.texto.mid(igual + 1).trimmed(), l.numero)) break;
    }
    // Each check runs only while no error is recorded, so the one reported is the first in this
    // order.
    if (error_.isEmpty() && !conPrincipal_) Error(1, QStringLiteral("falta la sección [reporte]."));
    if (error_.isEmpty()) Verificar(d_.principal, lineaPrincipal);
    for (int i = 0; error_.isEmpty() && i < d_.subreportes.size(); ++i) Verificar(d_.subreportes.at(i), lineaSubreporte.at(i));
    if (error_.isEmpty() && !d_.formulaEmpresa.isEmpty()) {
        Contenido c;
        c.formula = d_.formulaEmpresa;
        FormulaDeclarada(c, lineaPrincipal);
    }
    for (const CampoFijo& c : d_.campos)
        if (error_.isEmpty()) FormulaDeclarada(c.contenido, c.linea);
    if (!error_.isEmpty()) {
        error = error_;
        return std::nullopt;
    }
    return d_;
}

}  // namespace

// Only the file name is shown, not its folder.
QString ErrorDeLinea(const QString& archivo, int linea, const QString& detalle) {
    return QStringLiteral("El archivo de reporte \"%1\" tiene un error en la línea %2: %3")
        .arg(QFileInfo(archivo).fileName())
        .arg(linea)
        .arg(detalle);
}

const SeccionDatos* DisenoReporte::Subreporte(const QString& nombre) const {
    for (const SeccionDatos& s : subreportes)
        if (s.nombre.compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

QString DisenoReporte::Formula(const QString& nombre) const {
    for (const FormulaDiseno& f : formulas)
        if (f.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return f.valor;
    // An undeclared name gives an empty text, the same as a formula declared with an empty value.
    return {};
}

void DisenoReporte::AsignarFormula(const QString& asignacion) {
    const qsizetype igual = asignacion.indexOf(QLatin1Char('='));
    if (igual <= 0) return;
    const QString nombre = asignacion.left(igual).trimmed();
    const QString valor = asignacion.mid(igual + 1).trimmed();
    // A value in single or double quotes is unquoted, with doubled quotes made single. For example
    // 'dice ''hola''' becomes dice 'hola'. Any other value is kept trimmed.
    std::optional<QString> texto = Citado(valor, QLatin1Char('\''));
    if (!texto) texto = Citado(valor, QLatin1Char('"'));
    // Every formula with that name (ignoring case) gets the value; an unknown name or a text with
    // no key before '=' changes nothing.
    for (FormulaDiseno& f : formulas)
        if (f.nombre.compare(nombre, Qt::CaseInsensitive) == 0) f.valor = texto ? *texto : valor;
}

std::optional<DisenoReporte> LeerDiseno(const QString& texto, const QString& archivo, QString& error) {
    Lector lector(archivo);
    return lector.Leer(texto, error);
}

std::optional<DisenoReporte> CargarDiseno(const QString& ruta, QString& error) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("No se puede leer el archivo de reporte \"%1\": %2.")
                    .arg(QFileInfo(ruta).fileName(), f.errorString());
        return std::nullopt;
    }
    // Reading one byte past 4 MiB is enough to tell that the file is too large without reading it
    // all.
    const QByteArray datos = f.read(4 * 1024 * 1024 + 1);
    if (datos.size() > 4 * 1024 * 1024) {
        error = QStringLiteral("El archivo de reporte \"%1\" es demasiado grande.").arg(QFileInfo(ruta).fileName());
        return std::nullopt;
    }
    return LeerDiseno(QString::fromUtf8(datos), ruta, error);
}

}  // namespace report
