// The page's mirror plugged into Qt's accessibility as a bridge (mirror.h). Qt 6.4 gives its page
// layer no accessibility of its own, and QAccessible::isActive() stays false there, but every
// accessibility event still reaches the bridges that are plugged in: the mirror is one, linked in
// statically.
#include "page/mirrorbridge.h"

#include "page/mirror.h"

#include <QAccessibleBridgePlugin>
#include <QtPlugin>

#include <emscripten/bind.h>
#include <emscripten/val.h>

namespace {

class MirrorPlugin : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "mirrorbridge.json")

public:
    QAccessibleBridge *create(const QString &) override
    {
        // The page gives the program its mirror; a page without one, the program runs without.
        const emscripten::val mirror = emscripten::val::module_property("orvanelMirror");
        return mirror.isUndefined() ? nullptr : new page::Mirror(mirror);
    }
};

} // namespace

// Written by moc, below: the plugin, as a static plugin is registered.
const QStaticPlugin qt_static_plugin_MirrorPlugin();

// What the page calls when a reader acts on the mirror: registered here, with the plugin, so that
// linking the bridge links the actions too.
EMSCRIPTEN_BINDINGS(orvanel_mirror)
{
    emscripten::function("orvanelMirrorAction", &page::Mirror::act);
}

namespace page {

void installMirrorBridge()
{
    qRegisterStaticPluginFunction(qt_static_plugin_MirrorPlugin());
}

} // namespace page

#include "mirrorbridge.moc"
