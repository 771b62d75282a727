#include "cups_library.h"

#include <dlfcn.h>

namespace rt::cups {

namespace {

template <class Function>
bool resolve(void* handle, const char* name, Function& slot) {
  slot = reinterpret_cast<Function>(dlsym(handle, name));
  return slot != nullptr;
}

// By its soname only, so that the loader's own search (the system's library) finds it.
const Library* load() {
  void* handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    return nullptr;
  static Library table;
  Library& l = table;
#define QV_RESOLVE(name) resolve(handle, #name, l.name)
  const bool complete =
      QV_RESOLVE(cupsEncryption) && QV_RESOLVE(cupsGetResponse) &&
      QV_RESOLVE(cupsLastErrorString) && QV_RESOLVE(cupsSendRequest) && QV_RESOLVE(cupsServer) &&
      QV_RESOLVE(cupsSetPasswordCB2) && QV_RESOLVE(cupsUser) && QV_RESOLVE(cupsWriteRequestData) &&
      QV_RESOLVE(httpAssembleURIf) && QV_RESOLVE(httpClose) && QV_RESOLVE(httpConnect2) &&
      QV_RESOLVE(httpSetTimeout) && QV_RESOLVE(httpStatus) && QV_RESOLVE(ippAddInteger) &&
      QV_RESOLVE(ippAddString) && QV_RESOLVE(ippAddStrings) && QV_RESOLVE(ippDelete) &&
      QV_RESOLVE(ippFindAttribute) && QV_RESOLVE(ippFirstAttribute) && QV_RESOLVE(ippGetBoolean) &&
      QV_RESOLVE(ippGetCount) && QV_RESOLVE(ippGetGroupTag) && QV_RESOLVE(ippGetInteger) &&
      QV_RESOLVE(ippGetName) && QV_RESOLVE(ippGetStatusCode) && QV_RESOLVE(ippGetString) &&
      QV_RESOLVE(ippLength) && QV_RESOLVE(ippNewRequest) && QV_RESOLVE(ippNextAttribute) &&
      QV_RESOLVE(ippPort);
#undef QV_RESOLVE
  if (!complete) {
    dlclose(handle);
    return nullptr;
  }
  // Never closed: a worker given up on by its bounded wait may still be inside the library.
  return &table;
}

}  // namespace

const Library* library() {
  static const Library* const loaded = load();
  return loaded;
}

}  // namespace rt::cups
