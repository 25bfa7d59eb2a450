import QtQuick
import QtQuick.Controls
import Qemi.Core
// Shows the page stack of one navigator, following the operations of the Navigator.
StackView {
    id: stack

    property int navigatorId: 0
    property string transitionKind: "default"

    function props(entry) {
        return {
            pageUrl: entry.page,
            routeName: entry.name,
            routeKey: entry.key,
            arguments: entry.arguments
        }
    }

    function unloadPage(key) {
        for (let i = 0; i < stack.depth; ++i) {
            const host = stack.get(i, StackView.DontLoad)
            if (host && host.routeKey === key)
                host.unload()
        }
    }

    Component {
        id: hostComponent
        PageHost {}
    }

    Connections {
        target: Navigator
        function onOperation(navigatorId, op, entry) {
            if (navigatorId !== stack.navigatorId)
                return
            stack.transitionKind = entry.transition || "default"
            if (op === "push")
                stack.push(hostComponent, stack.props(entry))
            else if (op === "replace")
                stack.replace(hostComponent, stack.props(entry))
            else if (op === "resetTo")
                stack.replace(null, hostComponent, stack.props(entry))
            else if (op === "pop")
                stack.pop()
            else if (op === "unload")
                stack.unloadPage(entry.key)
        }
    }

    Component.onCompleted: {
        const entries = Navigator.stackEntries(navigatorId)
        for (let i = 0; i < entries.length; ++i)
            stack.push(hostComponent, stack.props(entries[i]), StackView.Immediate)
    }

    // slideLeftToRight: the new page comes in from the left; fade: 300 ms; default: a short
    // fade with a slight zoom.
    pushEnter: Transition {
        ParallelAnimation {
            NumberAnimation {
                property: "x"
                from: stack.transitionKind === "slideLeftToRight" ? -stack.width : 0
                to: 0
                duration: stack.transitionKind === "slideLeftToRight" ? 300 : 0
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                property: "opacity"
                from: stack.transitionKind === "slideLeftToRight" ? 1 : 0
                to: 1
                duration: stack.transitionKind === "fade" ? 300 : 200
            }
            NumberAnimation {
                property: "scale"
                from: stack.transitionKind === "default" ? 0.97 : 1
                to: 1
                duration: 200
                easing.type: Easing.OutCubic
            }
        }
    }
    pushExit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200 }
    }
    popEnter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
    }
    popExit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200 }
    }
    replaceEnter: pushEnter
    replaceExit: pushExit
}
