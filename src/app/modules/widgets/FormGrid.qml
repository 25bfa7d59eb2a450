import QtQuick
import QtQuick.Layouts
// The arrangement of a form's items: rows of two, each half the width, when twoColumns is set
// (an odd item at the end stands alone); otherwise one item a row. Items take
// Layout.preferredWidth: grid.cellWidth.
GridLayout {
    id: grid

    property bool twoColumns: true
    readonly property real cellWidth: twoColumns ? (width - columnSpacing) / 2 : width

    columns: twoColumns ? 2 : 1
    columnSpacing: 20
    rowSpacing: 16
}
