/*
 * Replaces the separators of a date or time text: "05/03/2015 9:07:21" becomes "05_03_2015
 * 9-07-21".
 */
#include "formats/FileNaming.h"

namespace zaq {

QString fileNamePart(const QString& dateOrTimeText) {
    QString part = dateOrTimeText;
    part.replace(u'/', u'_');
    part.replace(u':', u'-');
    return part;
}

}  // namespace zaq
