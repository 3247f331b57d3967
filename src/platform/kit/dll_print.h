#pragma once
#include <QString>

namespace kit {

// The suite's report-printing object. Only the report folder for now.
class DLL_Print {
public:
    QString pPathSistema;
};

}  // namespace kit
