package com.quorvin.pellowmarn.engine;

import com.quorvin.pellowmarn.jnitest.HostCalls;

/** The engine's sound, as the test's host: every call is recorded with an "audio." prefix. */
public final class HostAudio {
  private HostAudio() {}

  public static void playBackgroundMusic(String file, boolean loop) {
    HostCalls.record("audio.playBackgroundMusic " + file + " " + loop);
  }

  public static void stopBackgroundMusic() {
    HostCalls.record("audio.stopBackgroundMusic");
  }

  public static void pauseBackgroundMusic() {
    HostCalls.record("audio.pauseBackgroundMusic");
  }

  public static void resumeBackgroundMusic() {
    HostCalls.record("audio.resumeBackgroundMusic");
  }

  public static void setBackgroundMusicVolume(float volume) {
    HostCalls.record("audio.setBackgroundMusicVolume " + volume);
  }

  public static void playEffect(int id, String file, boolean loop) {
    HostCalls.record("audio.playEffect " + file + " " + loop + " #" + id);
  }

  public static void stopEffect(int id) {
    HostCalls.record("audio.stopEffect #" + id);
  }

  public static void stopAllEffects() {
    HostCalls.record("audio.stopAllEffects");
  }

  public static void pauseAllEffects() {
    HostCalls.record("audio.pauseAllEffects");
  }

  public static void resumeAllEffects() {
    HostCalls.record("audio.resumeAllEffects");
  }
}
