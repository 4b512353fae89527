package com.quorvin.pellowmarn.engine;

/**
 * The native side of the engine's host shell, in libpellowmarn.so.
 *
 * <p>The GL thread is the engine thread: nativeInit, nativeResize and nativeRender are called on
 * it (GLSurfaceView.Renderer's onSurfaceCreated, onSurfaceChanged and onDrawFrame), with the GL
 * context current. Every other method may be called on any thread; the engine queues the call onto
 * its own thread, where it takes effect in the next frame. nativeOnPause and nativeOnResume take
 * effect at once when called on the GL thread (queue them there with GLSurfaceView.queueEvent),
 * since drawing stops right after the pause.
 */
public final class NativeRenderer {
  private NativeRenderer() {}

  /** The directory of the settings file. Before the first nativeInit; default: the current one. */
  public static native void nativeSetStorageDir(String directory);

  /** The directory of the unpacked asset pack. Before the first nativeInit. */
  public static native void nativeSetAssetDir(String directory);

  /** The device language code ("fr"). Before the first nativeInit; "" asks java.util.Locale. */
  public static native void nativeSetDeviceLanguage(String code);

  /** Whether the game sends analytics hits, and to which host ("" for its own). */
  public static native void nativeSetAnalytics(boolean enabled, String host);

  /** The random seed. Before the first nativeInit; by default a new one on every launch. */
  public static native void nativeSetRandomSeed(long seed);

  /**
   * Test only: every nativeRender advances the game by exactly this many seconds instead of the
   * real time since the previous frame. 0 goes back to the real clock.
   */
  public static native void nativeSetFixedStep(float seconds);

  /**
   * The renderer-init entry, with the surface size in pixels. The first call starts the game; a
   * later one (the GL context was lost and made again) rebuilds the GL state and keeps the scene.
   */
  public static native void nativeInit(int width, int height);

  /** The surface changed size. */
  public static native void nativeResize(int width, int height);

  /** One frame. */
  public static native void nativeRender();

  public static native void nativeOnPause();

  public static native void nativeOnResume();

  /** One touch event; the arrays hold the touches' ids and view coordinates (pixels, y down). */
  public static native void nativeTouchesBegin(int[] ids, float[] xs, float[] ys);

  public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

  public static native void nativeTouchesEnd(int[] ids, float[] xs, float[] ys);

  public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

  /** A key went down; true when the engine handles it (the back key, KeyEvent.KEYCODE_BACK = 4). */
  public static native boolean nativeKeyDown(int keyCode);
}
