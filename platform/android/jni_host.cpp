/*
 * Carries host operations, message boxes and sound requests to static Java methods, and reads the
 * default language from java.util.Locale. A typical call gets the thread's JNIEnv, builds its Java
 * strings, asks jni_support for the cached method, makes the call and then clears an exception the
 * host threw. A missing environment, string or method ends the call early, and the game is not
 * told.
 */
#include "platform/android/jni_host.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <mutex>
#include <set>
#include <string_view>

#include "engine/base/log.h"
#include "platform/android/jni_support.h"

namespace android_platform {
namespace {

constexpr const char* kInstanceSignature = "()Lcom/quorvin/pellowmarn/PellowMarnNew;";
constexpr const char* kTextSignature = "(Ljava/lang/String;)V";
constexpr const char* kVoidSignature = "()V";

// Null when there is no VM or the thread cannot be attached, and the caller then gives up. The
// flag is shared by all callers, so the line is logged once per process and not once per call.
JNIEnv* callerEnv() {
  JNIEnv* env = jni::env();
  if (!env) {
    static std::once_flag logged;
    std::call_once(logged, [] { engine::log("jni: no Java VM; host calls are skipped"); });
  }
  return env;
}

// Makes the label for clearException: "java/util/Locale" and "getDefault" give
// "Locale.getDefault". A path without a slash is kept whole.
std::string describe(const char* cls, const char* name) {
  std::string_view c(cls);
  if (size_t slash = c.rfind('/'); slash != std::string_view::npos) c.remove_prefix(slash + 1);
  return std::string(c) + '.' + name;
}

// The values in args must follow the signature in order and type, since JNI reads the array by the
// method's signature and does not check it.
void callVoid(const char* cls, const char* name, const char* signature,
              std::initializer_list<jvalue> args = {}) {
  JNIEnv* env = callerEnv();
  if (!env) return;
  jclass c = nullptr;
  jmethodID m = nullptr;
  if (!jni::findStaticMethod(env, cls, name, signature, &c, &m)) return;
  env->CallStaticVoidMethodA(c, m, args.size() ? args.begin() : nullptr);
  jni::clearException(env, describe(cls, name).c_str());
}

// A static method whose result the caller has no use for.
void callDroppingResult(const char* cls, const char* name, const char* signature) {
  JNIEnv* env = callerEnv();
  if (!env) return;
  jclass c = nullptr;
  jmethodID m = nullptr;
  if (!jni::findStaticMethod(env, cls, name, signature, &c, &m)) return;
  jni::LocalRef result(env, env->CallStaticObjectMethod(c, m));
  jni::clearException(env, describe(cls, name).c_str());
}

// The text goes first, then at most two more values, as args holds three; further ones are
// dropped. For playBackgroundMusic with loop set, args[0].l is the file name, args[1].z is
// JNI_TRUE and args[2] stays zero.
void callWithText(const char* cls, const char* name, const char* signature, std::string_view text,
                  std::initializer_list<jvalue> more = {}) {
  JNIEnv* env = callerEnv();
  if (!env) return;
  jni::LocalRef s(env, jni::newString(env, text));
  if (!s.get()) return;
  jvalue args[3] = {};
  args[0].l = s.get();
  size_t n = 1;
  for (const jvalue& v : more)
    if (n < 3) args[n++] = v;
  jclass c = nullptr;
  jmethodID m = nullptr;
  if (!jni::findStaticMethod(env, cls, name, signature, &c, &m)) return;
  env->CallStaticVoidMethodA(c, m, args);
  jni::clearException(env, describe(cls, name).c_str());
}

jvalue boolean(bool b) {
  jvalue v;
  v.z = b ? JNI_TRUE : JNI_FALSE;
  return v;
}
// An id above 0x7FFFFFFF reaches Java as a negative int, the same one that playEffect passes for
// it.
jvalue integer(uint32_t i) {
  jvalue v;
  v.i = static_cast<jint>(i);
  return v;
}
jvalue real(float f) {
  jvalue v;
  v.f = f;
  return v;
}

// Gives an empty string on failure. The class is a cached global reference and must not be deleted
// here, while the Locale object and its code are local references and go with their LocalRef.
std::string localeLanguage() {
  JNIEnv* env = callerEnv();
  if (!env) return {};
  jclass locale = jni::findClass(env, "java/util/Locale");
  if (!locale) return {};
  jmethodID getDefault = env->GetStaticMethodID(locale, "getDefault", "()Ljava/util/Locale;");
  jmethodID getLanguage = env->GetMethodID(locale, "getLanguage", "()Ljava/lang/String;");
  if (!getDefault || !getLanguage) {
    env->ExceptionClear();
    return {};
  }
  jni::LocalRef current(env, env->CallStaticObjectMethod(locale, getDefault));
  // The exception is checked first, because getLanguage may not be called while one is pending.
  if (jni::clearException(env, "Locale.getDefault") || !current.get()) return {};
  jni::LocalRef code(env, env->CallObjectMethod(current.get(), getLanguage));
  if (jni::clearException(env, "Locale.getLanguage")) return {};
  return jni::toUtf8(env, static_cast<jstring>(code.get()));
}

}  // namespace

// --- the game's host operations ---

void JniHostBridge::call(const std::string& method, const std::string& arg) {
  // The operation name doubles as the Java method name, so a name added to this list needs a
  // static Java method of that name with this signature. Of all the operations only call_multilang
  // passes arg on.
  if (method == "showMore" || method == "hideMore" || method == "mainScreenTrue" ||
      method == "mainScreenFalse" || method == "getInstance") {
    callDroppingResult(kGameHostClass, method.c_str(), kInstanceSignature);
  } else if (method == "call_multilang") {
    callWithText(kGameHostClass, "call_multilang", kTextSignature, arg);
  } else if (method == "showInterstitialAd") {
    callVoid(kEngineHostClass, "showInterstitialAd", kVoidSignature);
  } else {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    // The set is shared by all threads and keeps each unknown name, so only its first call is
    // logged.
    std::lock_guard lock(mutex);
    if (reported.insert(method).second)
      engine::log("jni: the host has no operation \"%s\"; skipped", method.c_str());
  }
}

// --- device ---

JniDevice::JniDevice(std::string language) : language_(std::move(language)) {
  // Read once: deviceLanguage() keeps giving this value if the locale changes later, and stays
  // empty when the lookup failed.
  if (language_.empty()) language_ = localeLanguage();
}

void JniDevice::showMessageBox(const std::string& title, const std::string& text) {
  JNIEnv* env = callerEnv();
  if (!env) return;
  jni::LocalRef t(env, jni::newString(env, title));
  jni::LocalRef x(env, jni::newString(env, text));
  // The box is dropped when either string could not be made.
  if (!t.get() || !x.get()) return;
  jclass c = nullptr;
  jmethodID m = nullptr;
  if (!jni::findStaticMethod(env, kEngineHostClass, "showMessageBox",
                             "(Ljava/lang/String;Ljava/lang/String;)V", &c, &m))
    return;
  env->CallStaticVoidMethod(c, m, t.get(), x.get());
  jni::clearException(env, "HostActivity.showMessageBox");
}

// --- audio ---

void JniAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  callWithText(kAudioHostClass, "playBackgroundMusic", "(Ljava/lang/String;Z)V", file,
               {boolean(loop)});
}
void JniAudioEngine::stopBackgroundMusic() {
  callVoid(kAudioHostClass, "stopBackgroundMusic", kVoidSignature);
}
void JniAudioEngine::pauseBackgroundMusic() {
  callVoid(kAudioHostClass, "pauseBackgroundMusic", kVoidSignature);
}
void JniAudioEngine::resumeBackgroundMusic() {
  callVoid(kAudioHostClass, "resumeBackgroundMusic", kVoidSignature);
}
void JniAudioEngine::setBackgroundMusicVolume(float volume) {
  // NaN needs its own case because clamp would let it through. Otherwise 1.5 becomes 1 and -0.2
  // becomes 0.
  volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  callVoid(kAudioHostClass, "setBackgroundMusicVolume", "(F)V", {real(volume)});
}

uint32_t JniAudioEngine::playEffect(const std::string& file, bool loop) {
  // Taken before anything can fail, so the caller gets a fresh id even when the host is not
  // reached, and a failed call uses one up too.
  const uint32_t id = ids_.next();
  JNIEnv* env = callerEnv();
  if (!env) return id;
  jni::LocalRef name(env, jni::newString(env, file));
  if (!name.get()) return id;
  jclass c = nullptr;
  jmethodID m = nullptr;
  if (!jni::findStaticMethod(env, kAudioHostClass, "playEffect", "(ILjava/lang/String;Z)V", &c, &m))
    return id;
  env->CallStaticVoidMethod(c, m, static_cast<jint>(id), name.get(), loop ? JNI_TRUE : JNI_FALSE);
  jni::clearException(env, "HostAudio.playEffect");
  return id;
}
void JniAudioEngine::stopEffect(uint32_t id) {
  callVoid(kAudioHostClass, "stopEffect", "(I)V", {integer(id)});
}
void JniAudioEngine::stopAllEffects() {
  callVoid(kAudioHostClass, "stopAllEffects", kVoidSignature);
}
void JniAudioEngine::pauseAllEffects() {
  callVoid(kAudioHostClass, "pauseAllEffects", kVoidSignature);
}
void JniAudioEngine::resumeAllEffects() {
  callVoid(kAudioHostClass, "resumeAllEffects", kVoidSignature);
}

}  // namespace android_platform
