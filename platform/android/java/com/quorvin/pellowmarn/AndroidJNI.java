package com.quorvin.pellowmarn;

/**
 * The host's callbacks into the game, in libpellowmarn.so. Any thread: each reaches the game on
 * its engine thread at the start of the next frame.
 */
public final class AndroidJNI {
  private AndroidJNI() {}

  /** The banner takes room: the running scene shrinks vertically (the text is a number). */
  public static native void ScaleMyView(String text);

  /** A video ad has become available. */
  public static native void isAdColonyAdAvailable();

  /** A video ad has been shown. */
  public static native void AdColonyVideoShown();

  /** One JSON text through the message bridge, e.g. {"calling_method_name":"..."}. */
  public static native void nativeSendMessage(String json);
}
