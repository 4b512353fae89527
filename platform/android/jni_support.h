// The JNI plumbing of the platform: the Java VM, the calling thread's JNIEnv, strings, local
// references, and the host's static methods looked up by class path, name and signature.
//
// Host classes are looked up with FindClass first and then through the class loader of the
// library's own Java classes (kept at library load): on Android a thread that native code attached
// to the VM sees only the system classes through FindClass. Every lookup is cached, a miss too: a
// class or a method that is not there is reported once in the log, its pending Java exception is
// cleared, and every later call of it is skipped without a word.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace jni {

// The VM, kept at library load.
void setVm(JavaVM* vm);
JavaVM* vm();

// The calling thread's environment, or null without a VM. A thread that is not attached yet is
// attached (as a daemon thread) and detached again when it ends.
JNIEnv* env();

// Keeps (a global reference to) the class loader of `libraryClass`, for the lookups that
// FindClass cannot make from native threads.
void keepClassLoaderOf(JNIEnv* env, jclass libraryClass);

// A global reference to the class with the slash-separated path, or null (reported once).
jclass findClass(JNIEnv* env, const char* path);

// A static method of a class, with the class it belongs to; false (reported once) when either is
// not there.
bool findStaticMethod(JNIEnv* env, const char* path, const char* name, const char* signature,
                      jclass* cls, jmethodID* method);

// When the last call left a Java exception pending: logs it with `what`, describes it (stack
// trace on the VM's error stream) and clears it. True when there was one.
bool clearException(JNIEnv* env, const char* what);

// Java text to UTF-8 (null gives ""), and UTF-8 to a new local Java string (null when the VM is
// out of memory, the exception cleared).
std::string toUtf8(JNIEnv* env, jstring text);
jstring newString(JNIEnv* env, std::string_view utf8);

// Deletes a local reference when it goes out of scope: calls made from inside a long native
// method (a frame) would otherwise pile up references until it returns.
class LocalRef {
 public:
  LocalRef(JNIEnv* env, jobject object) : env_(env), object_(object) {}
  ~LocalRef() {
    if (object_) env_->DeleteLocalRef(object_);
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  jobject get() const { return object_; }

 private:
  JNIEnv* env_;
  jobject object_;
};

}  // namespace jni
