/ snow: snowflakes drifting down over the winter fields /
ADD VolumnEmitter Emitter
ADD SimpleKiller Killer
ADD PointRender2D Renderer
ADD SimpleForce Action
ADD SimpleDecay Action
DATA Size 60
DATA Texture "Resource\Particles\snow.pic"
DATA SrcBlend 5
DATA DestBlend 6
DATA EmitterDir 0.12 1 0
DATA EmitterUp 0 0 -1
DATA EmitterSize 560 0 20
DATA EmitTimer -1
DATA EmitCount 3
DATA Damping 0
DATA Mass 0
DATA ParticleSize 1.8
DATA SizeFuzzy 2.3
DATA Age 10
DATA DecayLimit 0.15
DATA Speed 0.55
DATA SpeedFuzzy 0.37
DATA InitColor 255 255 255
DATA FinalColor 235 245 255
