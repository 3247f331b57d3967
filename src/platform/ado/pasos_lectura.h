#pragma once
// The moments between the statements of one read of a grid page on the
// embedded engine (and of the grid's count its pages rely on) where another
// connection's commit could fall. A test commits there to see that the read
// is one snapshot all the same, and sees whether what was learnt was used.
namespace ado {

enum class PasoLectura {
    Comprobada,       // checked whether the schema or the data changed
    Contada,          // the rows of the page's condition counted, or the grid's count run
    IniciosTomados,   // where the pages start taken, as learnt aside
    AltasContadas,    // rows other connections added since a count or the pages' starts, counted
    Preparada,        // the statement itself prepared, not yet run
    Buscada,          // the page is read as a seek from where it starts, as learnt
};

}  // namespace ado
