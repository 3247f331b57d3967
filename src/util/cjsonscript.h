#pragma once
// Runs a small script written in JSON and returns the text it produces. A
// script is a list: texts are copied to the output, objects are commands
// (alert, input, set, get, if, switch, return) and any other command name
// writes a template call "<%NAME(arguments)%>" for a later stage to fill.
// Messages and input boxes go through the dialog seam.
#include "util/valor_json.h"

#include <QHash>
#include <QString>
#include <cstdint>

namespace util {

class cJSONScript {
public:
    // Calls of ExecCommand in progress beyond which a call is refused.
    static constexpr std::int32_t kProfundidadMaxima = 40;

    // The script's output; the empty text, after the "Parser Error" box, when
    // the script does not parse. Values of the wrong kind raise ErrorUtil.
    QString Eval(const QString& sJSON);
    // The output of one script value.
    QString ExecCommand(const ValorJson& obj);

    std::int32_t Profundidad() const { return profundidad_; }

private:
    QHash<QString, QString> variables_;
    std::int32_t profundidad_ = 0;

    QString Comando(const QString& nombre, const ValorJson& v);
};

// A number as the workstation writes it: its decimal separator, no grouping.
QString NumeroRegional(const Decimal& d);

}  // namespace util
