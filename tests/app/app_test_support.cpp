// The app's QML module, imported once for every app test program.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Tallowick_AppPlugin)
