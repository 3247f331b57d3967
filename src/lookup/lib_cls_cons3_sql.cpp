#include "lookup/lib_cls_cons3_sql.h"

#include "db/db_dll.h"
#include "platform/ado/field.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sql/consulta.h"
#include "platform/ado/sql/tokenizador.h"
#include "startup/mascaras_consultas.h"
#include "platform/ui/textos.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>

namespace lookup {

namespace {

using ado::sql::TipoToken;
using ado::sql::Token;

bool EsBlanco(const QString& t) { return t.trimmed().isEmpty(); }

// A name the server takes without brackets; Spanish names (AÑO) are names too.
bool EsPalabraSimple(const QString& t) {
    if (t.isEmpty() || !(t.front().isLetter() || t.front() == u'_')) return false;
    return std::all_of(t.begin(), t.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
    });
}

// A probed column name as the select list writes it.
QString NombreColumna(const QString& nombre) {
    return EsPalabraSimple(nombre) ? nombre : ado::sql::Corchetes(nombre);
}

QVector<Token> Significativos(const QString& texto, bool* conComentario = nullptr) {
    QVector<Token> r;
    for (const Token& t : ado::sql::Tokenizar(texto)) {
        if (t.tipo == TipoToken::Comentario && conComentario) *conComentario = true;
        if (t.Significativo()) r << t;
    }
    return r;
}

// Fixed column lists of the tables the family always looks up the same way.
struct ListaFija {
    const char* tabla;
    const char* columnas;
    const char* busqueda;
};
constexpr ListaFija kListasFijas[] = {
    {"V_TA_Unidad", "Descripcion,IdUnidad,", "IdUnidad"},
    {"V_TA_DEPOSITO", "Descripcion,Unidad,IdDeposito,", "IdDeposito"},
    {"V_TA_STATUS", "Descripcion,Tipo,CodigoEstado,", "CodigoEstado"},
};


QString SelectTop(int limite) { return QStringLiteral("SELECT TOP ") + QString::number(limite) + QLatin1Char(' '); }

QString OrdenarPor(const QString& campo) {
    // Without a search column the server order is left as it is.
    return EsBlanco(campo) ? QString() : QStringLiteral(" ORDER BY ") + campo;
}

// The text before the first "," of a column list, a bracketed name being one
// piece; nothing when the list holds no ",".
std::optional<QString> AntesDeLaPrimeraComa(const QString& columnas) {
    QString antes;
    for (const Token& t : ado::sql::Tokenizar(columnas)) {
        if (t.tipo == TipoToken::Coma) return antes;
        antes += t.texto;
    }
    return std::nullopt;
}

// The articles view a lookup reads: every name V_MA_ARTICULOS, plain or
// quoted, becomes VT_MA_ARTICULOS; literals and comments stay as written.
QString ConVistaDeArticulos(const QString& sentencia) {
    QVector<Token> t = ado::sql::Tokenizar(sentencia);
    for (Token& k : t) {
        if (!k.EsNombre() || k.Nombre().compare(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) != 0)
            continue;
        if (k.tipo == TipoToken::Palabra) k.texto = QStringLiteral("VT_MA_ARTICULOS");
        else k.texto = k.texto.left(1) + QStringLiteral("VT_MA_ARTICULOS") + k.texto.right(1);
    }
    return ado::sql::Unir(t);
}

const QString kMensajeConfigurar = QStringLiteral("Debe configurar la consulta para esta tabla");

ConsultaCompuesta PorMascara(const PedidoConsulta& p, const startup::RegistroMascaraConsulta& reg) {
    ConsultaCompuesta c;
    QString tabla = startup::CampoMascaraLimpio(reg.Tabla);
    const QString columnas = ColumnasDeMascara(reg.Campos);
    c.campoBusqueda = p.CampoBusqueda;
    // The mask file is edited by hand: only names reach the statement.
    if (!EsListaIdentificadores(tabla, true) || !EsListaIdentificadores(columnas)) {
        c.mensaje = kMensajeConfigurar;
        return c;
    }
    if (c.campoBusqueda.isEmpty()) {
        // The first name of the list; "*" in first place would order by
        // nothing the server knows.
        const std::optional<QString> primera = AntesDeLaPrimeraComa(columnas);
        if (!primera || EsBlanco(QString(*primera).remove(QLatin1Char('*')))) {
            c.mensaje = kMensajeConfigurar;
            return c;
        }
        c.campoBusqueda = *primera;
    }
    QString filtro = startup::CampoMascaraLimpio(reg.Filtro);
    if (EsBlanco(filtro) && !EsBlanco(p.Where)) filtro = p.Where;
    if (ui::IgualSinMayusculas(tabla, "VT_PROVEEDORES") || ui::IgualSinMayusculas(tabla, "VT_CLIENTES")) {
        if (EsBlanco(filtro)) filtro = QStringLiteral("Dada_De_Baja = 0");
    } else if (ui::IgualSinMayusculas(tabla, "V_MA_ARTICULOS")) {
        tabla = QStringLiteral("VT_MA_ARTICULOS");
        if (EsBlanco(filtro)) filtro = QStringLiteral("SUSPENDIDO = 0");
    }
    c.sql = SelectTop(p.limite) + columnas + QStringLiteral(" FROM ") + tabla + QStringLiteral("  with(nolock) ") +
            (EsBlanco(filtro) ? QString() : QStringLiteral(" WHERE ")) + filtro + OrdenarPor(c.campoBusqueda);
    c.ruta = RutaConsulta::Mascara;
    return c;
}

ConsultaCompuesta PorTabla(const PedidoConsulta& p, db::DB_Dll& base) {
    ConsultaCompuesta c;
    c.campoBusqueda = p.CampoBusqueda;
    QString columnas;
    c.ruta = RutaConsulta::Columnas;
    for (const ListaFija& f : kListasFijas) {
        if (ui::IgualSinMayusculas(p.SQL, f.tabla)) {
            columnas = QLatin1String(f.columnas);
            c.campoBusqueda = QLatin1String(f.busqueda);
            c.ruta = RutaConsulta::Fija;
            break;
        }
    }
    if (c.ruta == RutaConsulta::Columnas) {
        const bool tomaId = ui::IgualSinMayusculas(p.SQL, "v_mv_mutuales") || ui::IgualSinMayusculas(p.SQL, "V_MV_TROPA_STOCK");
        bool alguno = false;
        for (const QString& campo : ColumnasDeTabla(p.SQL, base)) {
            const bool esId = ui::IgualSinMayusculas(campo, "ID") || ui::IgualSinMayusculas(campo, "FECHAHORA_MODIFICACION") ||
                              ui::IgualSinMayusculas(campo, "FECHAHORA_GRABACION");
            const bool esTexto = ui::IgualSinMayusculas(campo, "DESCRIPCION") || ui::IgualSinMayusculas(campo, "NOMBRE") || ui::IgualSinMayusculas(campo, "DETALLE");
            if (esId && !tomaId) continue;
            if (esId || esTexto || !alguno) c.campoBusqueda = NombreColumna(campo);
            columnas = NombreColumna(campo) + QLatin1Char(',') + columnas;
            alguno = true;
        }
    }
    if (EsBlanco(columnas)) columnas = QStringLiteral(" * ");
    else columnas.chop(1);
    const QString filtro = QLatin1Char(' ') + p.Where;
    c.sql = SelectTop(p.limite) + columnas + QStringLiteral(" FROM ") + p.SQL +
            (EsBlanco(filtro) ? QString() : QStringLiteral(" WHERE ")) + filtro + OrdenarPor(c.campoBusqueda);
    return c;
}

}  // namespace

QString EnvolverWhere(const QString& where) {
    if (where.trimmed().size() <= 1 || where.startsWith(QLatin1Char('('))) return where;
    // Only a filter that stands whole in parentheses is wrapped, its line
    // comments as blanks: its own ")" or a comment would make the wrap mean
    // something else. The routes that join it refuse it as it is.
    const ado::sql::Consulta c(where);
    if (ado::sql::RevisarEncierro(c.Tokens()) != ado::sql::Encierro::Posible) return where;
    return QStringLiteral(" (") + c.Tramo(0, c.Cantidad()) + QStringLiteral(") ");
}

int LimiteFilas(const QString& topConsArt) {
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch m = re.match(topConsArt);
    double n = m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
    n = std::nearbyint(n);   // the default rounding mode: halves to even
    // A negative or absurd limit would only break the statement.
    if (n <= 0 || n > 2147483647.0) return 1000;
    return static_cast<int>(n);
}

bool EsListaIdentificadores(const QString& lista, bool unaSola) {
    bool comentario = false;
    const QVector<Token> t = Significativos(lista, &comentario);
    if (comentario || t.isEmpty()) return false;
    int nombres = 0;
    bool esperaNombre = true;   // at the start, after "," or after "."
    bool trasPunto = false;
    for (const Token& k : t) {
        if (esperaNombre) {
            const bool nombre = (k.tipo == TipoToken::Palabra && EsPalabraSimple(k.texto)) ||
                                (k.tipo == TipoToken::Identificador && k.texto.startsWith(QLatin1Char('[')) &&
                                 k.Cerrado() && !k.Nombre().isEmpty());
            const bool asterisco = !unaSola && !trasPunto && k.tipo == TipoToken::Simbolo && k.texto == QLatin1String("*");
            if (!nombre && !asterisco) return false;
            if (!trasPunto) ++nombres;
            esperaNombre = false;
            trasPunto = false;
        } else if (k.tipo == TipoToken::Punto) {
            esperaNombre = trasPunto = true;
        } else if (k.tipo == TipoToken::Coma && !unaSola) {
            esperaNombre = true;
        } else {
            return false;
        }
    }
    return !esperaNombre && (!unaSola || nombres == 1);
}

QString ColumnasDeMascara(const QString& campos) {
    QString c = campos;
    c.replace(QLatin1Char('|'), QLatin1Char(',')).remove(QChar(0)).remove(QChar(0xFF));
    c = c.trimmed();
    if (c.startsWith(QLatin1Char(','))) c.remove(0, 1);
    if (c.endsWith(QLatin1Char(','))) c.chop(1);
    return EsBlanco(c) ? QStringLiteral("*") : c;
}

bool TieneOrderBy(const QString& sentencia) {
    const QVector<Token> t = Significativos(sentencia);
    for (qsizetype i = 0; i + 1 < t.size(); ++i)
        if (t[i].Es("ORDER") && t[i + 1].Es("BY")) return true;
    return false;
}

std::optional<QString> AgregarFiltroASentencia(const QString& sentencia, const QString& where,
                                               ado::sql::Encierro* motivo) {
    if (EsBlanco(where)) return sentencia;
    // A filter written with its own WHERE ("WHERE x" or, once wrapped,
    // " (WHERE x) ") loses that keyword: the statement decides between WHERE and AND.
    QVector<Token> propio = ado::sql::Tokenizar(where);
    int vistos = 0;
    for (qsizetype i = 0; i < propio.size() && vistos < 2; ++i) {
        if (!propio[i].Significativo()) continue;
        ++vistos;
        if (propio[i].Es("WHERE")) {
            propio.remove(i);
            break;
        }
        if (propio[i].tipo != TipoToken::Abre) break;
    }
    // Both conditions in parentheses, so an OR on either side keeps its meaning.
    return ado::sql::AgregarCondicion(sentencia, ado::sql::Unir(propio), motivo);
}

QStringList ColumnasDeTabla(const QString& tabla, db::DB_Dll& base) {
    QStringList r;
    ado::Recordset rs;
    base.AbrirRecordset(QStringLiteral("select top 1 * from ") + tabla, rs);
    if (rs.State() == ado::adStateOpen) {
        for (int i = 0; i < rs.FieldCount(); ++i) r << rs.Fields(i)->Name();
        base.CierraRecordset(rs);
    }
    return r;
}

ConsultaCompuesta ComponerConsulta(const PedidoConsulta& p, db::DB_Dll& base) {
    if (p.SQL.contains(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
        ConsultaCompuesta c;
        c.ruta = RutaConsulta::Sentencia;
        c.campoBusqueda = p.CampoBusqueda;
        c.sql = p.SQL;
        if (c.sql.contains(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive)) c.sql = ConVistaDeArticulos(c.sql);
        ado::sql::Encierro motivo = ado::sql::Encierro::Posible;
        const std::optional<QString> filtrada = AgregarFiltroASentencia(c.sql, p.Where, &motivo);
        if (!filtrada) {
            c.ruta = RutaConsulta::Rechazada;
            c.sql.clear();
            c.mensaje = ado::sql::CondicionNoAplicable(QStringLiteral("El filtro de la consulta"), motivo);
            return c;
        }
        c.sql = *filtrada;
        return c;
    }
    if (p.usarMascaras && !p.rutaMascaras.isEmpty() && QFileInfo(p.rutaMascaras).isFile()) {
        if (const auto reg = startup::BuscarMascaraConsulta(p.rutaMascaras, p.SQL)) return PorMascara(p, *reg);
    }
    if (!p.SentenciaOpcional.isEmpty()) {
        ConsultaCompuesta c;
        c.ruta = RutaConsulta::SentenciaOpcional;
        c.campoBusqueda = p.CampoBusqueda;
        c.sql = p.SentenciaOpcional;
        return c;
    }
    return PorTabla(p, base);
}

}  // namespace lookup
