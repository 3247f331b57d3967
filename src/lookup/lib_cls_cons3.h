#pragma once
// Lib_ClsCons3: the entry of the lookup dialogs. A caller names a table or
// gives a statement, sets CampoDevuelto (and Checks, UsaCantidades,
// CmpsDevueltos) and calls ConsultaSearch; the object composes the query,
// shows the list or tree dialog modally and keeps what the user chose in
// ValorDevuelto, Valores and Cantidades. It also offers pickers over options
// and over the lines of a text file, in the same list dialog.
#include "startup/mascaras_consultas.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace lookup {

class Lib_ClsCons3 : public startup::ConfiguracionConsultas {
public:
    // Reads the lookup settings of TA_CONFIGURACION (the main connection
    // must be open for them to count).
    Lib_ClsCons3();

    // ---- public members, in the order of the object's interface -----------------
    QVariant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
    QString MuestraStock;
    QStringList CmpsDevueltos;                 // further columns wanted back in Valores
    std::optional<QVariantList> Valores = QVariantList();
    std::optional<QStringList> Cantidades;
    bool Checks = false;                       // the next lookup shows tick boxes
    QVariant ValorDevuelto;
    bool UsaCantidades = false;
    QString CampoDevuelto;                     // emptied after every lookup
    // gConnString, gRutaMascaraConsultas and gUsarMascarasConsultas come from
    // the start-up's record.

    // ---- public methods ---------------------------------------------------------------
    // Check list over `Opc` (each option's first character 1 ticks it); the
    // ticked texts are left in Valores. Always returns the empty text.
    QString CheckOpciones(const QString& Titulo, const QStringList* CmpsDevueltos, const QVariantList& Opc);
    // Single choice over `Opc`; the chosen option, or empty.
    QString MenuOpciones(const QString& Titulo, const QVariantList& Opc);
    // The lookup. `CmpsDevueltos` (may be null) is emptied on return; `Where`
    // and `CampoBusqueda` come back as the lookup rewrote them.
    void ConsultaSearch(const QString& SQL, QStringList* CmpsDevueltos, QString& Clave, QString& CampoBusqueda,
                        QString& Where, QString& SentenciaOpcional, bool& TreeView, QString& ValoresDefault);
    void GrabaConsultaDefault() {}
    // Single choice over the lines of a text file; the chosen line, or empty.
    QString ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo,
                                 const QString& Separador = QString());

    // The LIKE-search flag handed to the list dialog.
    bool UsaConsultaLike() const { return usaConsultaLike_; }

private:
    enum class Picker { Checks, Menu, Archivo };
    QString Elegir(Picker tipo, const QString& Titulo, const QStringList& filas);
    // What ends every lookup, shown or refused.
    void Terminar(QStringList* CmpsDevueltos);

    bool usaConsultaLike_ = false;
};

// A dialog's texts as the object's collection of values (nothing stays nothing).
std::optional<QVariantList> ComoValores(const std::optional<QStringList>& textos);

// The program's one lookup object, created on first use (it becomes the
// record the start-up configures).
Lib_ClsCons3& gConsultas();

// Makes the start-up create this object as its lookup record; the program
// calls it once before the start-up runs.
void InstalarConsultas();

}  // namespace lookup
