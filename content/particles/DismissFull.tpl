/ DismissFull: a golden burst where the dismiss button lights up /
ADD ConeEmitter Emitter
ADD SimpleKiller Killer
ADD PointRender2D Renderer
ADD SimpleForce Action
ADD Gravity Action
ADD SimpleDecay Action
DATA Size 40
DATA Texture "Resource\Particles\star.pic"
DATA SrcBlend 5
DATA DestBlend 2
DATA EmitterDir 0 0 1
DATA EmitterUp 0 1 0
DATA EmitterSize 4.4 4.4 0
DATA EmitTimer -1
DATA EmitCount 36
DATA Damping 0.07
DATA Mass -40
DATA ParticleSize 5
DATA SizeFuzzy 4.3
DATA Age 1.1
DATA DecayLimit 0.6
DATA Speed 2.5
DATA SpeedFuzzy 3.3
DATA InitColor 255 236 140
DATA FinalColor 255 150 40
