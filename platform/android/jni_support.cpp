/*
 * Gives the calling thread its JNIEnv, caches Java classes and static methods, and converts
 * strings between Java and UTF-8. setVm has to run before env() can return anything, and
 * keepClassLoaderOf before host classes are looked up from attached threads, because a miss stays
 * in the cache. Both lookups share the caches and the class loader under one mutex, while theVm is
 * read without it.
 */
#include "platform/android/jni_support.h"

#include <map>
#include <mutex>
#include <string>

#include "engine/base/log.h"
#include "platform/android/utf16.h"

namespace jni {
namespace {

JavaVM* theVm = nullptr;

// Guards classLoader, loadClassMethod and both caches. It is not recursive, so code that already
// holds it calls findClassLocked and not findClass.
std::mutex& lookupMutex() {
  static std::mutex m;
  return m;
}
jobject classLoader = nullptr;  // global reference
jmethodID loadClassMethod = nullptr;

// Global references to the classes found; null for a class that is not there.
std::map<std::string, jclass, std::less<>>& classes() {
  static std::map<std::string, jclass, std::less<>> c;
  return c;
}
// The method is null when it or its class is missing. A method id stays valid while its class is
// loaded, which the global reference in cls ensures.
struct MethodEntry {
  jclass cls;
  jmethodID method;
};
std::map<std::string, MethodEntry, std::less<>>& methods() {
  static std::map<std::string, MethodEntry, std::less<>> m;
  return m;
}

// Detaches a thread that env() attached, when the thread ends.
struct Attachment {
  bool attached = false;
  ~Attachment() {
    if (attached && theVm) theVm->DetachCurrentThread();
  }
};

// Returns a new global reference, which the class cache then holds, or null. Runs with lookupMutex
// held.
jclass lookUp(JNIEnv* env, const std::string& path) {
  jclass local = env->FindClass(path.c_str());
  if (local) {
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
  }
  // A failed FindClass leaves an exception pending, and the loader call below may not run with
  // one.
  env->ExceptionClear();
  if (!classLoader || !loadClassMethod) return nullptr;
  // loadClass wants dots: "java/util/Locale" becomes "java.util.Locale".
  std::string dotted = path;
  for (char& c : dotted)
    if (c == '/') c = '.';
  jstring name = newString(env, dotted);
  if (!name) return nullptr;
  LocalRef nameRef(env, name);
  jobject found = env->CallObjectMethod(classLoader, loadClassMethod, name);
  if (env->ExceptionCheck() || !found) {
    env->ExceptionClear();
    return nullptr;
  }
  LocalRef foundRef(env, found);
  return static_cast<jclass>(env->NewGlobalRef(found));
}

jclass findClassLocked(JNIEnv* env, const char* path) {
  auto it = classes().find(path);
  if (it != classes().end()) return it->second;
  jclass cls = lookUp(env, path);
  classes().emplace(path, cls);
  if (!cls) engine::log("jni: class %s not found; calls to it are skipped", path);
  return cls;
}

}  // namespace

void setVm(JavaVM* vm) {
  theVm = vm;
}
JavaVM* vm() {
  return theVm;
}

JNIEnv* env() {
  if (!theVm) return nullptr;
  void* e = nullptr;
  jint status = theVm->GetEnv(&e, JNI_VERSION_1_4);
  if (status == JNI_OK) return static_cast<JNIEnv*>(e);
  if (status != JNI_EDETACHED) return nullptr;
  // Reached only on a thread the VM does not know yet, so threads that Java started are not
  // detached from here. Once attached, later calls return at JNI_OK above.
  thread_local Attachment attachment;
  JavaVMAttachArgs args{JNI_VERSION_1_4, const_cast<char*>("pellowmarn-native"), nullptr};
#ifdef __ANDROID__
  // Android's jni.h declares this parameter as JNIEnv**, the desktop one as void**.
  JNIEnv* attachedEnv = nullptr;
  if (theVm->AttachCurrentThreadAsDaemon(&attachedEnv, &args) != JNI_OK) return nullptr;
  e = attachedEnv;
#else
  if (theVm->AttachCurrentThreadAsDaemon(&e, &args) != JNI_OK) return nullptr;
#endif
  // Set only after success, or the destructor would try to detach a thread that was not attached.
  attachment.attached = true;
  return static_cast<JNIEnv*>(e);
}

void keepClassLoaderOf(JNIEnv* env, jclass libraryClass) {
  std::lock_guard lock(lookupMutex());
  // The first loader kept stays; later calls change nothing.
  if (classLoader || !libraryClass) return;
  jclass classClass = env->FindClass("java/lang/Class");
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  if (!classClass || !loaderClass) {
    env->ExceptionClear();
    return;
  }
  LocalRef classClassRef(env, classClass), loaderClassRef(env, loaderClass);
  jmethodID getLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  jmethodID loadClass =
      env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  if (!getLoader || !loadClass) {
    env->ExceptionClear();
    return;
  }
  jobject loader = env->CallObjectMethod(libraryClass, getLoader);
  if (env->ExceptionCheck() || !loader) {
    env->ExceptionClear();
    return;  // the bootstrap loader: FindClass sees everything it could give
  }
  LocalRef loaderRef(env, loader);
  // Set together with loadClassMethod, and only once everything was found, since lookUp needs
  // both.
  classLoader = env->NewGlobalRef(loader);
  loadClassMethod = loadClass;
}

jclass findClass(JNIEnv* env, const char* path) {
  std::lock_guard lock(lookupMutex());
  return findClassLocked(env, path);
}

bool findStaticMethod(JNIEnv* env, const char* path, const char* name, const char* signature,
                      jclass* cls, jmethodID* method) {
  std::lock_guard lock(lookupMutex());
  // The signature is part of the key, so overloads stay apart, as in
  // "java/util/Locale.getDefault()Ljava/util/Locale;".
  std::string key = std::string(path) + '.' + name + signature;
  auto it = methods().find(key);
  if (it == methods().end()) {
    MethodEntry entry{findClassLocked(env, path), nullptr};
    if (entry.cls) {
      entry.method = env->GetStaticMethodID(entry.cls, name, signature);
      if (!entry.method) {
        env->ExceptionClear();
        engine::log("jni: static method %s.%s %s not found; calls to it are skipped", path, name,
                    signature);
      }
    }
    it = methods().emplace(std::move(key), entry).first;
  }
  *cls = it->second.cls;
  *method = it->second.method;
  // On false, *cls may still be set: the class was found but the method was not.
  return it->second.method != nullptr;
}

// Belongs straight after a Java call, as few JNI functions may run while an exception is pending.
bool clearException(JNIEnv* env, const char* what) {
  if (!env->ExceptionCheck()) return false;
  engine::log("jni: %s threw a Java exception; carrying on", what);
  env->ExceptionDescribe();
  env->ExceptionClear();
  return true;
}

std::string toUtf8(JNIEnv* env, jstring text) {
  if (!text) return {};
  // Copies UTF-16 units because GetStringUTFChars gives modified UTF-8, where a character above
  // U+FFFF is two three-byte halves.
  const jsize length = env->GetStringLength(text);
  std::u16string units(static_cast<size_t>(length), u'\0');
  static_assert(sizeof(jchar) == sizeof(char16_t));
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return {};
  }
  return android_platform::utf16ToUtf8(units);
}

// NewStringUTF expects modified UTF-8 as well, so the text goes through UTF-16. The caller has to
// release the result.
jstring newString(JNIEnv* env, std::string_view utf8) {
  const std::u16string units = android_platform::utf8ToUtf16(utf8);
  jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                             static_cast<jsize>(units.size()));
  if (!s) env->ExceptionClear();
  return s;
}

}  // namespace jni
