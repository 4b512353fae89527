// libpellowmarn.so: the entry points of the host shell.
//
// JNI_OnLoad keeps the VM, registers the native methods of the two Java classes below (a class
// that is not there is skipped with a log line, and so is each method it does not declare) and
// reports JNI 1.4. The Java side of both classes is in platform/android/java/.
//
// com.quorvin.pellowmarn.engine.NativeRenderer (static natives):
//   nativeSetStorageDir(String)          before the first nativeInit: where the settings file is
//   nativeSetAssetDir(String)            before the first nativeInit: the unpacked asset pack
//   nativeSetDeviceLanguage(String)      before the first nativeInit ("" asks java.util.Locale)
//   nativeSetAnalytics(boolean, String)  before the first nativeInit: hits on/off, collection host
//   nativeSetRandomSeed(long)            before the first nativeInit (default: from the clock)
//   nativeSetFixedStep(float)            test only: each frame advances this many seconds
//   nativeInit(int w, int h)             GL thread, onSurfaceCreated: the renderer-init entry
//   nativeResize(int w, int h)           GL thread, onSurfaceChanged
//   nativeRender()                       GL thread, onDrawFrame: one frame
//   nativeOnPause(), nativeOnResume()    any thread (at once on the GL thread)
//   nativeTouchesBegin/Move/End/Cancel(int[] ids, float[] xs, float[] ys)   any thread
//   boolean nativeKeyDown(int keyCode)   any thread; true for the back key (4), which it handles
// com.quorvin.pellowmarn.AndroidJNI (static natives, any thread):
//   ScaleMyView(String), isAdColonyAdAvailable(), AdColonyVideoShown(),
//   nativeSendMessage(String json)       one text through the JSON message bridge
#include <jni.h>

#include <vector>

#include "app/host_bridge.h"
#include "engine/base/log.h"
#include "game/game_install.h"
#include "platform/android/android_host.h"
#include "platform/android/jni_host.h"
#include "platform/android/jni_support.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace {

using android_platform::AndroidHost;

constexpr const char* kRendererClass = "com/quorvin/pellowmarn/engine/NativeRenderer";
constexpr const char* kBridgeClass = "com/quorvin/pellowmarn/AndroidJNI";

// The host of the process. Never destroyed: the VM ends the process, and a teardown of the game
// from static destructors would call into a VM that is going away.
AndroidHost& host() {
  static AndroidHost* instance = new AndroidHost(android_platform::Backends{
      .makeApplication =
          [](const android_platform::AnalyticsSetting& analytics) {
            static android_platform::JniHostBridge bridge;
            setHostBridge(&bridge);
            installGame();
            return createGameApp({analytics.host, analytics.enabled});
          },
      .makeDevice =
          [](const std::string& language) {
            return std::make_unique<android_platform::JniDevice>(language);
          },
      .makeAudio = [] { return std::make_unique<android_platform::JniAudioEngine>(); },
  });
  return *instance;
}

// --- NativeRenderer ---

void setStorageDir(JNIEnv* env, jclass, jstring dir) {
  host().setStorageDir(jni::toUtf8(env, dir));
}
void setAssetDir(JNIEnv* env, jclass, jstring dir) {
  host().setAssetDir(jni::toUtf8(env, dir));
}
void setDeviceLanguage(JNIEnv* env, jclass, jstring code) {
  host().setDeviceLanguage(jni::toUtf8(env, code));
}
void setAnalytics(JNIEnv* env, jclass, jboolean enabled, jstring analyticsHost) {
  host().setAnalytics(enabled == JNI_TRUE, jni::toUtf8(env, analyticsHost));
}
void setRandomSeed(JNIEnv*, jclass, jlong seed) {
  host().setRandomSeed(static_cast<uint64_t>(seed));
}
void setFixedStep(JNIEnv*, jclass, jfloat seconds) {
  host().setFixedStep(seconds);
}

void init(JNIEnv*, jclass, jint width, jint height) {
  host().rendererInit(width, height);
}
void resize(JNIEnv*, jclass, jint width, jint height) {
  host().resize(width, height);
}
void render(JNIEnv*, jclass) {
  host().render();
}
void onPause(JNIEnv*, jclass) {
  host().pause();
}
void onResume(JNIEnv*, jclass) {
  host().resume();
}

void touches(JNIEnv* env, engine::TouchPhase phase, jintArray ids, jfloatArray xs, jfloatArray ys) {
  if (!ids || !xs || !ys) {
    engine::log("jni: a touch event with a null array; dropped");
    return;
  }
  const jsize n = env->GetArrayLength(ids);
  if (env->GetArrayLength(xs) != n || env->GetArrayLength(ys) != n) {
    engine::log("jni: a touch event whose arrays differ in length (%d ids, %d x, %d y); dropped",
                static_cast<int>(n), static_cast<int>(env->GetArrayLength(xs)),
                static_cast<int>(env->GetArrayLength(ys)));
    return;
  }
  std::vector<jint> i(static_cast<size_t>(n));
  std::vector<jfloat> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
  env->GetIntArrayRegion(ids, 0, n, i.data());
  env->GetFloatArrayRegion(xs, 0, n, x.data());
  env->GetFloatArrayRegion(ys, 0, n, y.data());
  std::vector<android_platform::TouchPoint> points;
  points.reserve(static_cast<size_t>(n));
  for (jsize k = 0; k < n; ++k) points.push_back({i[k], x[k], y[k]});
  host().touches(phase, std::move(points));
}
void touchesBegin(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
  touches(env, engine::TouchPhase::Began, ids, xs, ys);
}
void touchesMove(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
  touches(env, engine::TouchPhase::Moved, ids, xs, ys);
}
void touchesEnd(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
  touches(env, engine::TouchPhase::Ended, ids, xs, ys);
}
void touchesCancel(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
  touches(env, engine::TouchPhase::Cancelled, ids, xs, ys);
}
jboolean keyDown(JNIEnv*, jclass, jint keyCode) {
  return host().keyDown(keyCode) ? JNI_TRUE : JNI_FALSE;
}

// --- AndroidJNI ---

void scaleMyView(JNIEnv* env, jclass, jstring text) {
  if (!text) {
    engine::log("jni: ScaleMyView(null); ignored");
    return;
  }
  host().scaleMyView(jni::toUtf8(env, text));
}
void adColonyAdAvailable(JNIEnv*, jclass) {
  host().adColonyAdAvailable();
}
void adColonyVideoShown(JNIEnv*, jclass) {
  host().adColonyVideoShown();
}
void sendMessage(JNIEnv* env, jclass, jstring json) {
  if (!json) {
    engine::log("jni: nativeSendMessage(null); ignored");
    return;
  }
  host().message(jni::toUtf8(env, json));
}

// --- registration ---

#define PM_NATIVE(name, signature, function)                                                 \
  JNINativeMethod {                                                                          \
    const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(function) \
  }

constexpr const char* kTouchSignature = "([I[F[F)V";

const JNINativeMethod kRendererMethods[] = {
    PM_NATIVE("nativeSetStorageDir", "(Ljava/lang/String;)V", setStorageDir),
    PM_NATIVE("nativeSetAssetDir", "(Ljava/lang/String;)V", setAssetDir),
    PM_NATIVE("nativeSetDeviceLanguage", "(Ljava/lang/String;)V", setDeviceLanguage),
    PM_NATIVE("nativeSetAnalytics", "(ZLjava/lang/String;)V", setAnalytics),
    PM_NATIVE("nativeSetRandomSeed", "(J)V", setRandomSeed),
    PM_NATIVE("nativeSetFixedStep", "(F)V", setFixedStep),
    PM_NATIVE("nativeInit", "(II)V", init),
    PM_NATIVE("nativeResize", "(II)V", resize),
    PM_NATIVE("nativeRender", "()V", render),
    PM_NATIVE("nativeOnPause", "()V", onPause),
    PM_NATIVE("nativeOnResume", "()V", onResume),
    PM_NATIVE("nativeTouchesBegin", kTouchSignature, touchesBegin),
    PM_NATIVE("nativeTouchesMove", kTouchSignature, touchesMove),
    PM_NATIVE("nativeTouchesEnd", kTouchSignature, touchesEnd),
    PM_NATIVE("nativeTouchesCancel", kTouchSignature, touchesCancel),
    PM_NATIVE("nativeKeyDown", "(I)Z", keyDown),
};

const JNINativeMethod kBridgeMethods[] = {
    PM_NATIVE("ScaleMyView", "(Ljava/lang/String;)V", scaleMyView),
    PM_NATIVE("isAdColonyAdAvailable", "()V", adColonyAdAvailable),
    PM_NATIVE("AdColonyVideoShown", "()V", adColonyVideoShown),
    PM_NATIVE("nativeSendMessage", "(Ljava/lang/String;)V", sendMessage),
};

#undef PM_NATIVE

// One method at a time, so that a method the Java class lacks costs only itself. Returns the
// class (a local reference) or null.
jclass registerNatives(JNIEnv* env, const char* path, const JNINativeMethod* methods, size_t n) {
  jclass cls = env->FindClass(path);
  if (!cls) {
    env->ExceptionClear();
    engine::log("jni: class %s not found; its native methods are not registered", path);
    return nullptr;
  }
  for (size_t k = 0; k < n; ++k) {
    if (env->RegisterNatives(cls, &methods[k], 1) != JNI_OK) {
      env->ExceptionClear();
      engine::log("jni: %s has no native method %s %s; not registered", path, methods[k].name,
                  methods[k].signature);
    }
  }
  return cls;
}

#ifdef __ANDROID__
void logToLogcat(std::string_view line) {
  __android_log_print(ANDROID_LOG_INFO, "pellowmarn", "%.*s", static_cast<int>(line.size()),
                      line.data());
}
#endif

// What JNI_OnLoad reports: the library needs nothing beyond JNI 1.4.
constexpr jint kJniVersion = JNI_VERSION_1_4;

}  // namespace

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
#ifdef __ANDROID__
  engine::setLogSink(logToLogcat);
#endif
  jni::setVm(vm);
  JNIEnv* env = jni::env();
  if (!env) return JNI_ERR;
  jclass renderer = registerNatives(env, kRendererClass, kRendererMethods,
                                    sizeof kRendererMethods / sizeof kRendererMethods[0]);
  jclass bridge = registerNatives(env, kBridgeClass, kBridgeMethods,
                                  sizeof kBridgeMethods / sizeof kBridgeMethods[0]);
  // The loader of the library's classes finds the host's classes from any thread later on.
  jni::keepClassLoaderOf(env, renderer ? renderer : bridge);
  if (renderer) env->DeleteLocalRef(renderer);
  if (bridge) env->DeleteLocalRef(bridge);
  engine::log("jni: library loaded, JNI version %#x", static_cast<unsigned>(kJniVersion));
  return kJniVersion;
}
