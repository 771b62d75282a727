#include "platform/stock_icons.h"

#include <QPainter>
#include <QPixmap>
#include <map>

namespace rt {

namespace {

struct Stock {
  const char* theme;
  QStyle::StandardPixmap fallback;
};

const std::map<std::string, Stock>& stocks() {
  static const std::map<std::string, Stock> table = {
      {"Open!", {"document-open", QStyle::SP_DialogOpenButton}},
      {"Exit!", {"application-exit", QStyle::SP_DialogCloseButton}},
      {"Save!", {"document-save", QStyle::SP_DialogSaveButton}},
      {"Print!", {"document-print", QStyle::SP_FileIcon}},
      {"New!", {"document-new", QStyle::SP_FileIcon}},
      {"Help!", {"help-contents", QStyle::SP_DialogHelpButton}},
      {"Cut!", {"edit-cut", QStyle::SP_FileIcon}},
      {"Copy!", {"edit-copy", QStyle::SP_FileIcon}},
      {"Paste!", {"edit-paste", QStyle::SP_FileIcon}},
      {"Undo!", {"edit-undo", QStyle::SP_ArrowBack}},
  };
  return table;
}

}  // namespace

QIcon stockIcon(const std::string& name, const QStyle* style) {
  auto found = stocks().find(name);
  if (found == stocks().end())
    return style->standardIcon(QStyle::SP_FileIcon);
  return QIcon::fromTheme(QLatin1String(found->second.theme),
                          style->standardIcon(found->second.fallback));
}

}  // namespace rt
