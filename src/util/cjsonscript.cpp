/*
 * Interprets a script written in JSON. Eval parses the text, shows parser errors in a message box,
 * and walks the top-level list: it copies texts and hands objects and lists to ExecCommand.
 * ExecCommand turns any value into output text and sends each member of an object to Comando.
 * Comando runs the built-in commands or writes a template call, calling back into ExecCommand for
 * its parameters. Two pieces of state are shared across calls: the variable table, filled by set
 * and read by get, and the depth counter, which Nivel raises for each ExecCommand call in
 * progress.
 */
#include "util/cjsonscript.h"

#include "platform/ui/dialogos.h"
#include "platform/ui/regional.h"
#include "util/cstringbuilder.h"
#include "util/error_util.h"
#include "util/json.h"

namespace util {

namespace {

// This text is returned as output rather than raised as an error, so a script nested too deeply
// still yields a result containing it.
const QString kNivelExcedido = QStringLiteral("ERROR: Nesting level exceeded.");

// The parameter dictionary of a command; only a dictionary has named members.
const DiccionarioJson& Parametros(const ValorJson& v) {
    if (v.tipo() == ValorJson::Tipo::Diccionario) return *v.ComoDiccionario();
    // A list given in place of parameters raises the method error. Any other kind of value raises
    // the object-required error.
    throw ErrorUtil(v.tipo() == ValorJson::Tipo::Lista ? kErrMetodo : kErrObjetoRequerido);
}

// A member the dictionary lacks reads as the empty text.
ValorJson Parametro(const DiccionarioJson& p, const QString& nombre) {
    const ValorJson* v = p.Buscar(nombre);
    // An absent parameter therefore prints nothing and compares as the empty string.
    return v ? *v : ValorJson::Texto(QString());
}

// A value used as it is, where a text is expected.
QString TextoDe(const ValorJson& v) {
    switch (v.tipo()) {
    case ValorJson::Tipo::Texto: return v.ComoTexto();
    // Here numbers use the workstation's separator. ExecCommand instead always prints numbers with
    // a point.
    case ValorJson::Tipo::Numero: return NumeroRegional(v.ComoNumero());
    case ValorJson::Tipo::Booleano:
        return v.ComoBooleano() ? QStringLiteral("True") : QStringLiteral("False");
    case ValorJson::Tipo::Vacio: return QString();
    case ValorJson::Tipo::Nulo: throw ErrorUtil(kErrUsoNulo);
    case ValorJson::Tipo::Diccionario:
    case ValorJson::Tipo::Lista: break;
    }
    throw ErrorUtil(kErrTipos);
}

bool Cumple(const QString& tipo, const QString& a, const QString& b) {
    // Only eq ignores case. The ordering tests compare UTF-16 code units, so "10" lt "9" holds,
    // and an unknown type counts as false.
    if (tipo == u"eq") return a.toLower() == b.toLower();
    if (tipo == u"gt") return a > b;
    if (tipo == u"lt") return a < b;
    if (tipo == u"gte") return a >= b;
    if (tipo == u"lte") return a <= b;
    return false;
}

// Raises the depth by one for its own lifetime, so the depth falls back even when a command
// throws.
class Nivel {
public:
    explicit Nivel(std::int32_t& p) : p_(p) { ++p_; }
    ~Nivel() { --p_; }
    Nivel(const Nivel&) = delete;
    Nivel& operator=(const Nivel&) = delete;

private:
    std::int32_t& p_;
};

}  // namespace

QString NumeroRegional(const Decimal& d) { return d.Texto(ui::regional().separadorDecimal); }

QString cJSONScript::Eval(const QString& sJSON) {
    // Errors are read from JSON after parsing. If there are errors, or no value, the box is shown
    // and the result is the empty text.
    const std::optional<ValorJson> raiz = JSON::ParsearJson(sJSON);
    const QString errores = JSON::ObtieneErrores();
    if (!errores.isEmpty() || !raiz) {
        ui::dialogos().Mensaje(errores, ui::kSoloAceptar + ui::kIconoExclamacion,
                               QStringLiteral("Parser Error"));
        return QString();
    }
    if (raiz->tipo() == ValorJson::Tipo::Diccionario) {
        // Members cannot be taken by position: only an empty object passes.
        if (raiz->ComoDiccionario()->Cantidad() == 0) return QString();
        throw ErrorUtil(kErrObjetoRequerido);
    }
    cStringBuilder salida;
    const ListaJson& lista = *raiz->ComoLista();
    // The top-level list's elements are taken by 1-based position.
    for (int i = 1; i <= lista.Cantidad(); ++i) {
        const ValorJson& item = lista.Elemento(i);
        switch (item.tipo()) {
        case ValorJson::Tipo::Nulo: salida.Append(QStringView(u"null")); break;
        case ValorJson::Tipo::Texto: salida.Append(item.ComoTexto()); break;
        case ValorJson::Tipo::Diccionario:
        case ValorJson::Tipo::Lista: salida.Append(ExecCommand(item)); break;
        // Top-level numbers, booleans and empty values are refused, although ExecCommand prints
        // them when they are nested.
        default: throw ErrorUtil(kErrObjetoRequerido);
        }
    }
    return salida.toString();
}

QString cJSONScript::ExecCommand(const ValorJson& obj) {
    // The check runs before Nivel raises the count. The first call sees 0, so 41 nested calls run
    // and the 42nd returns the message.
    if (profundidad_ > kProfundidadMaxima) return kNivelExcedido;
    const Nivel nivel(profundidad_);
    switch (obj.tipo()) {
    case ValorJson::Tipo::Nulo: return QStringLiteral("null");
    case ValorJson::Tipo::Texto: return obj.ComoTexto();
    case ValorJson::Tipo::Booleano:
        return obj.ComoBooleano() ? QStringLiteral("true") : QStringLiteral("false");
    case ValorJson::Tipo::Numero:
        // A script prints its numbers with a point whatever the workstation uses.
        return NumeroRegional(obj.ComoNumero()).replace(QLatin1Char(','), QLatin1Char('.'));
    case ValorJson::Tipo::Vacio: return QString();
    case ValorJson::Tipo::Lista: {
        cStringBuilder salida;
        for (const ValorJson& item : obj.ComoLista()->Elementos()) salida.Append(ExecCommand(item));
        return salida.toString();
    }
    case ValorJson::Tipo::Diccionario: {
        cStringBuilder salida;
        // Every member of an object is a command. Members run in the order Miembros yields them,
        // and their outputs are joined.
        for (const auto& [nombre, valor] : obj.ComoDiccionario()->Miembros())
            salida.Append(Comando(nombre, valor));
        return salida.toString();
    }
    }
    return QString();
}

QString cJSONScript::Comando(const QString& nombre, const ValorJson& v) {
    const QString comando = nombre.toLower();
    // Values that are neither objects nor texts are refused. The one exception is a number under
    // return, which prints with the workstation's separator.
    if (!v.EsObjeto() && v.tipo() != ValorJson::Tipo::Texto) {
        if (comando == u"return" && v.tipo() == ValorJson::Tipo::Numero)
            return NumeroRegional(v.ComoNumero());
        throw ErrorUtil(kErrObjetoRequerido);
    }
    if (comando == u"alert") {
        // Message and title are script values themselves, so they may hold nested commands. The
        // alert adds nothing to the output.
        const DiccionarioJson& p = Parametros(v);
        const QString mensaje = ExecCommand(Parametro(p, QStringLiteral("message")));
        const QString titulo = ExecCommand(Parametro(p, QStringLiteral("title")));
        ui::dialogos().Mensaje(mensaje, ui::kSoloAceptar + ui::kIconoInformacion, titulo);
        return QString();
    }
    if (comando == u"input") {
        const DiccionarioJson& p = Parametros(v);
        const QString texto = ExecCommand(Parametro(p, QStringLiteral("prompt")));
        const QString titulo = ExecCommand(Parametro(p, QStringLiteral("title")));
        const QString defecto = ExecCommand(Parametro(p, QStringLiteral("default")));
        // An input box that returns no value yields the empty text.
        return ui::dialogos().Entrada(texto, titulo, defecto).value_or(QString());
    }
    if (comando == u"set") {
        const DiccionarioJson& p = Parametros(v);
        const QString valor = ExecCommand(Parametro(p, QStringLiteral("value")));
        // The value is evaluated before the name is read, and a repeated name replaces the earlier
        // value. The name must be a plain value, because TextoDe refuses objects and lists.
        variables_.insert(TextoDe(Parametro(p, QStringLiteral("name"))), valor);
        return QString();
    }
    if (comando == u"get") {
        const DiccionarioJson& p = Parametros(v);
        const QString variable = TextoDe(Parametro(p, QStringLiteral("name")));
        // The stored text passes through ExecCommand as a Texto value. It comes back unchanged but
        // uses one depth level. An unset or empty variable falls back to the default.
        QString r = ExecCommand(ValorJson::Texto(variables_.value(variable)));
        if (r.isEmpty()) r = ExecCommand(Parametro(p, QStringLiteral("default")));
        return r;
    }
    if (comando == u"if") {
        const DiccionarioJson& p = Parametros(v);
        const QString a = ExecCommand(Parametro(p, QStringLiteral("value1")));
        const QString b = ExecCommand(Parametro(p, QStringLiteral("value2")));
        const QString tipo = TextoDe(Parametro(p, QStringLiteral("type"))).toLower();
        // Only the chosen branch is evaluated. A missing branch member gives the empty text.
        return ExecCommand(Parametro(p, Cumple(tipo, a, b) ? QStringLiteral("true")
                                                            : QStringLiteral("false")));
    }
    if (comando == u"switch") {
        const DiccionarioJson& p = Parametros(v);
        // The default is evaluated before any case is compared, so its commands run even when a
        // case matches.
        QString r = ExecCommand(Parametro(p, QStringLiteral("default")));
        const QString caso = ExecCommand(Parametro(p, QStringLiteral("case"))).toLower();
        const ValorJson items = Parametro(p, QStringLiteral("items"));
        if (items.tipo() != ValorJson::Tipo::Lista) throw ErrorUtil(kErrObjetoRequerido);
        for (const ValorJson& item : items.ComoLista()->Elementos()) {
            const DiccionarioJson& opcion = Parametros(item);
            // Item cases must be plain values and are lowercased. The switch's own case may be a
            // command. The first equal case wins.
            if (TextoDe(Parametro(opcion, QStringLiteral("case"))).toLower() == caso) {
                r = ExecCommand(Parametro(opcion, QStringLiteral("return")));
                break;
            }
        }
        return r;
    }
    // A text under return is given back as it is.
    if (comando == u"return") return TextoDe(v);
    // Any other name becomes a template call. For example, {"Fecha": {"a": 1, "b": "x"}} gives
    // "<%FECHA(1,x)%>", with the arguments in the order Miembros yields them. A list value gives
    // empty parentheses.
    QString argumentos;
    if (v.tipo() == ValorJson::Tipo::Texto) {
        argumentos = v.ComoTexto();
    } else if (v.tipo() == ValorJson::Tipo::Diccionario) {
        QStringList textos;
        for (const auto& miembro : v.ComoDiccionario()->Miembros()) textos << TextoDe(miembro.second);
        argumentos = textos.join(QLatin1Char(','));
    }
    return QStringLiteral("<%") + nombre.toUpper() + QLatin1Char('(') + argumentos +
           QStringLiteral(")%>");
}

}  // namespace util
