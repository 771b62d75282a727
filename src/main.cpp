// quorvenda: an MDI desktop shell. The command line is ignored.

#include "app/quorvenda.h"

int main() {
  return rt::Run<quorvenda>();
}
