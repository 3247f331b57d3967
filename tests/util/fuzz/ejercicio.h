#pragma once
// One round of the fuzz run: a random or mutated text through the reader and
// through the interpreter, with what must hold for any input. Shared by the
// bounded run of the test suite and the sanitizer driver.
#include "generador_json.h"
#include "platform/ui/dialogos.h"
#include "util/cjsonscript.h"
#include "util/error_util.h"
#include "util/json.h"
#include "support/dialogos_guionados.h"

#include <QString>

namespace generador_json {

// A text of one of several kinds: standard JSON, a script, either mutated,
// or plain noise made of the characters that steer the reader.
inline QString Entrada(Azar& r) {
    switch (Entre(r, 0, 6)) {
    case 0: return Documento(r, 4);
    case 1: return Guion(r);
    case 2: return Mutar(r, Documento(r, 4));
    case 3: return Mutar(r, Guion(r));
    case 4: {
        static const QString kPiezas = QStringLiteral("{}[]\"':,/*()\\ntrufalse0123456789eE.-+ \n\r\t");
        QString s;
        const int n = Entre(r, 0, 200);
        for (int i = 0; i < n; ++i) s += kPiezas.at(Entre(r, 0, int(kPiezas.size()) - 1));
        return s;
    }
    case 5: {
        // Nesting around the reader's depth limit, closed or not; slow to
        // read (an error line per level), so only now and then.
        if (!Moneda(r, 10)) return Mutar(r, Guion(r, 5));
        static const char* kAperturas[] = {"[", "{a:", "[{'x':", "{'if':{'true':"};
        const int niveles = Entre(r, 1, 1100);
        const QString apertura = QString::fromLatin1(kAperturas[Entre(r, 0, 3)]);
        QString s = apertura.repeated(niveles) + QStringLiteral("'fondo'");
        if (Moneda(r, 50)) s += QStringLiteral("}]").repeated(niveles);
        return Moneda(r, 30) ? Mutar(r, s) : s;
    }
    default: return Mutar(r, Mutar(r, Guion(r, 6)));
    }
}

// Empty when every rule held; otherwise the rule that broke.
inline QString Ejercitar(const QString& texto, ui::DialogosGuionados& dialogos) {
    const std::optional<util::ValorJson> r = util::JSON::ParsearJson(texto);
    const QString errores = util::JSON::ObtieneErrores();
    if (!r && errores.isEmpty()) return QStringLiteral("sin resultado y sin errores");
    if (!errores.isEmpty() && errores != u"Invalid JSON" && !errores.endsWith(QStringLiteral("\r\n")))
        return QStringLiteral("línea de error sin fin de línea");
    if (r && !r->EsObjeto()) return QStringLiteral("el resultado no es un contenedor");

    dialogos.preguntas.clear();
    dialogos.respuestas.clear();
    for (int i = 0; i < 4; ++i) dialogos.Responder(QStringLiteral("r%1").arg(i));
    util::cJSONScript guion;
    try {
        guion.Eval(texto);
        guion.Eval(texto);  // the variables of the first run are in place
    } catch (const util::ErrorUtil&) {
        // values of the wrong kind reach the caller: expected
    }
    if (guion.Profundidad() != 0) return QStringLiteral("la profundidad no volvió a 0");
    return {};
}

}  // namespace generador_json
